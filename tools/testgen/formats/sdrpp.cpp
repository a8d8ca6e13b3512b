// SDR++ baseband: a canonical 44-byte WAV (format tag 1, or 3 for float) of
// 8-bit unsigned, 16-bit, 32-bit integer or 32-bit float I/Q; frequency,
// local clock time and date in the name.
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

std::string check(const RecordingParams& s)
{
    return checkWordSize(s, {8, 16, 32}, true);
}

std::string name(const RecordingParams& s)
{
    return "baseband_" + std::to_string(s.centerFreqHz) + nameStamp(nameClock(s), "Hz_%H-%M-%S_%d-%m-%Y.wav");
}

}

const FormatWriter kSdrpp{"sdrpp", "SDR++ baseband WAV, start and frequency in the name", check, name, plainWavHeader};

}
