// Gqrx: raw 32-bit float I/Q with no header; date, time, centre frequency and
// rate in the name.
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

std::string check(const RecordingParams& s)
{
    return checkWordSize(s, {}, true);
}

std::string name(const RecordingParams& s)
{
    return nameStamp(s.startUnix, "gqrx_%Y%m%d_%H%M%S_") + std::to_string(s.centerFreqHz) + "_" + std::to_string(s.sampleRate) + "_fc.raw";
}

std::vector<uint8_t> header(const RecordingParams&, uint64_t)
{
    return {};
}

}

const FormatWriter kGqrx{"gqrx", "Gqrx raw float I/Q, everything in the name", check, name, header};

}
