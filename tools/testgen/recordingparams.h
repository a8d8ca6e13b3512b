#pragma once
// What a test recording holds: format, rate, word size, centre frequency,
// start time, length and the synthetic signal.
#include <cstdint>
#include <filesystem>
#include <string>

#include "testgen/sampleencoder.h"
#include "testgen/signal.h"

namespace testgen {

// What the header's size fields say, beside the truth.
enum class SizeFields {
    Final,  // RIFF and data sizes as a finished recording has them
    Zero,   // an unfinalised recording: RIFF (or ds64) and data sizes 0
    Ones,   // an unfinalised recording: RIFF (or ds64) and data sizes all ones
    Short,  // cut short by a full disk: the header claims twice the samples written
};

// How a recording is laid out beyond its samples. Everything at its default
// writes the layout each reader's documentation gives (the "part" layout);
// "real" writes the chunks the recording program itself writes, where the
// two differ, and a format may list further layouts of its own.
struct Layout {
    std::string name = "part";     // "part", "real" or one the format lists
    bool extensibleFmt = false;    // a 40-byte WAVE_FORMAT_EXTENSIBLE fmt chunk (canonical WAV layouts)
    SizeFields sizes = SizeFields::Final;
    // Name conventions.
    std::string frequencyUnit = "Hz";  // SDR#: "Hz", "kHz" or "MHz" in the name
    // Names stamped by the local clock (SDR#'s early names, SDR++, the
    // baseband recorder) show the start moved by this many hours: a machine
    // whose clock runs this far ahead of UTC (Kavlor's UTC offset -H reads it).
    // SDR# names with it set are the early ones, without "Z" and "_IQ".
    int localClockHours = 0;
    bool localClockName = false;       // SDR#: the early name form
    std::string host = "KiwiSDR";      // KiwiSDR web interface: host name (may hold "_")
    int khzDecimals = 2;               // KiwiSDR web interface: 2 or 3 decimals of kHz
    std::string station;               // KiwiRecorder: station field, empty for none
};

struct RecordingParams {
    std::string format = "perseus";   // a format writer's id (formatWriters())
    uint32_t sampleRate = 125000;      // complex samples per second [Hz]
    SampleFormat sample;               // word size, float or integer
    uint64_t centerFreqHz = 7100000;   // [Hz]
    int64_t startUnix = 1700000000;    // start of the recording, Unix seconds (UTC)
    double seconds = 1.0;              // length of the sample data written
    int channels = 1;                  // I/Q channels (Linrad only: 1 or 2)
    Signal signal;
    // Index of the first sample written within the continuous signal, so
    // consecutive recordings cut from one signal join without a seam.
    uint64_t firstFrame = 0;
    std::string fileName;              // empty: the format's usual name
    // When larger than the samples written, the header declares this many
    // data bytes and the file is extended (sparse) to hold them: recordings
    // of several GiB at no disk cost.
    uint64_t sparseDataBytes = 0;
    Layout layout;
};

// What was written, so tests can compare a reader's fields with the truth.
struct GeneratedRecording {
    std::filesystem::path path;
    uint64_t dataStart = 0;       // file offset of the first sample byte
    uint64_t dataBytes = 0;       // sample bytes the header declares
    uint64_t writtenBytes = 0;    // sample bytes really written (rest sparse)
    uint64_t frames = 0;          // complex samples written per channel
    uint64_t fileLength = 0;
    uint64_t bytesPerSecond = 0;  // sample bytes per second of recording
};

}
