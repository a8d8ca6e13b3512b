#pragma once
// Recordings laid out the way the recording programs really write them, one
// row per layout, with what a reader must make of each: the format name,
// the sample encoding, where the first sample lies, the data-offset setting
// that moves it and the UTC offset the row is opened with. Every row holds
// one signal: a tone at +rate/8 from the centre, which is also an upper
// sideband tone 1 kHz above a carrier at rate/8 - 1 kHz.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "recording/recordingfileclass.h"
#include "testgen/recordingparams.h"

namespace reallayouts {

constexpr int64_t kStart = 1718000000;  // 2024-06-10 06:13:20 UTC
constexpr double kSeconds = 2.5;         // of samples written
constexpr double kUsbAudioHz = 1000;
// dataStart of a row whose samples follow the data chunk after the "auxi"
// chunk, wherever that ends (SDR Console: the auxi length n, samples at n + 54).
constexpr uint64_t kAfterAuxi = UINT64_MAX;

struct RealLayout {
    const char* label;
    testgen::RecordingParams params;
    const char* formatName;
    RecordingFileClass::SampleEncoding encoding;
    uint64_t dataStart;       // file offset of the first sample, or kAfterAuxi
    int offsetIndex;          // the format's data-offset setting, -1: it has none
    int64_t utcOffsetHours;   // the UTC-offset setting the row is opened with
    uint64_t wholeSeconds;    // numberSeconds of the opened recording
};

// Test names and failure messages show the row's label.
inline void PrintTo(const RealLayout& layout, std::ostream* os)
{
    *os << layout.label;
}

const std::vector<RealLayout>& realLayouts();

// The row's dataStart, worked out from the file for kAfterAuxi.
uint64_t expectedDataStart(const RealLayout& layout, const std::filesystem::path& file);

// KiwiRecorder --kiwi-wav files are read with the 26-byte chunk pair before
// every further 512 frames as samples: 13 16-bit words, so every other run
// of 512 frames is read with I and Q swapped (a mirror image) and each pair
// adds a click.
inline bool readsChunksAsSamples(const RealLayout& layout)
{
    return layout.params.layout.name == "kiwi-wav";
}

// Carrier reference of the row's upper sideband tone [Hz from the centre].
inline double usbCarrierHz(const RealLayout& layout)
{
    return layout.params.signal.offsetHz;
}
// Where the tone lies [Hz from the centre]: +rate/8.
inline double toneOffsetHz(const RealLayout& layout)
{
    return layout.params.signal.offsetHz + layout.params.signal.audioHz;
}

}  // namespace reallayouts
