#pragma once
// What a recording's header says about how its samples are read: the values
// a start hands to libsolkat with the file (sample rate, word size, sample
// encoding, I/Q channels, where the samples begin, centre frequency). Sizes
// and times are not among them: a recording still being written grows, and
// the samples it already held stay where they were.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "recording/recordingfileclass.h"

struct SampleLayout {
    uint64_t samplesPerSec = 0;  // complex samples per second
    uint64_t bitsPerSample = 0;  // per I or Q value
    RecordingFileClass::SampleEncoding encoding = RecordingFileClass::SampleEncoding::SignedInteger;
    int64_t iqChannels = 0;
    uint64_t dataStart = 0;   // byte position of the first sample
    uint64_t centerFreq = 0;  // Hz

    bool operator==(const SampleLayout&) const = default;
};

// "floating point", "integer" or "unsigned bytes".
std::string sampleEncodingText(RecordingFileClass::SampleEncoding e);

// The layout of `r` as its open (and, for a loaded recording, its load) left it.
SampleLayout sampleLayoutOf(const RecordingFileClass& r);

// The first way `now` differs from `was`, as words that follow "its file
// ... has changed: " ("its sample rate is now 96000 Hz, not 48000 Hz");
// empty when they are the same.
std::string sampleLayoutChange(const SampleLayout& was, const SampleLayout& now);

// `file` opened again by the recording layer's own dispatcher, as a new
// recording read with `settings` (those its first open used), silently: no
// message box and no system-log line whatever the file holds now. Its
// stream is open; the caller drops it when done. Opening never waits on a
// pipe or device.
std::unique_ptr<RecordingFileClass> reopenSilently(const std::filesystem::path& file,
                                                   const RecordingFileClass::HeaderSettings& settings);
