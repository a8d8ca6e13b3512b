// Studio1 format 2 (SDRuno): RIFF/WAVE, 16-byte fmt, 164-byte "auxi" (start
// and stop date-time records at 44 and 60, centre frequency at 76), "data"
// at 208; samples at 216.
#include <cmath>

#include "testgen/bytewriter.h"
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

std::string check(const RecordingParams& s)
{
    return checkWordSize(s, {16, 24}, false);
}

std::string name(const RecordingParams& s)
{
    return nameStamp(s.startUnix, "SDRuno_%Y%m%d_%H%M%SZ_") + std::to_string(s.centerFreqHz / 1000) + "kHz.wav";
}

std::vector<uint8_t> header(const RecordingParams& s, uint64_t dataBytes)
{
    ByteWriter w;
    riffWaveStart(w, s, 216, dataBytes, false);
    w.text("auxi").u32(164);
    const double bps = static_cast<double>(bytesPerSecond(s));
    const int64_t seconds = static_cast<int64_t>(std::floor(static_cast<double>(dataBytes) / bps));
    dateRecord(w, s.startUnix);
    dateRecord(w, s.startUnix + seconds);
    w.u32(static_cast<uint32_t>(s.centerFreqHz));
    w.padTo(208);
    w.text("data").u32(static_cast<uint32_t>(dataBytes));
    return w.take();
}

}

const FormatWriter kStudio1Format2{"studio1format2", "SDRuno (Studio1 format 2) WAV with 164-byte auxi chunk", check, name, header};

}
