// SDR++ baseband: a plain 44-byte WAV of 16-bit I/Q; frequency, local clock
// time and date in the name.
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

std::string check(const RecordingParams& s)
{
    return checkWordSize(s, {16}, false);
}

std::string name(const RecordingParams& s)
{
    return "baseband_" + std::to_string(s.centerFreqHz) + nameStamp(s.startUnix, "Hz_%H-%M-%S_%d-%m-%Y.wav");
}

}

const FormatWriter kSdrpp{"sdrpp", "SDR++ baseband WAV, start and frequency in the name", check, name, plainWavHeader};

}
