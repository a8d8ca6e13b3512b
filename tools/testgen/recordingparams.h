#pragma once
// What a test recording holds: format, rate, word size, centre frequency,
// start time, length and the synthetic signal.
#include <cstdint>
#include <filesystem>
#include <string>

#include "testgen/sampleencoder.h"
#include "testgen/signal.h"

namespace testgen {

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
