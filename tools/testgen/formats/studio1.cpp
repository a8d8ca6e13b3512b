// Studio1: RIFF/WAVE, 16-byte fmt, 38-byte "auxi" (centre frequency at 44,
// start time at 52), "data" at 82; samples at 90.
#include "testgen/bytewriter.h"
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

std::string check(const RecordingParams& s)
{
    return checkWordSize(s, {16, 24, 32}, false);
}

std::string name(const RecordingParams& s)
{
    return nameStamp(s.startUnix, "Studio1_%Y%m%d_%H%M%SZ_") + std::to_string(s.centerFreqHz / 1000) + "kHz.wav";
}

std::vector<uint8_t> header(const RecordingParams& s, uint64_t dataBytes)
{
    ByteWriter w;
    riffWaveStart(w, s, 90, dataBytes, false);
    w.text("auxi").u32(38);
    w.u32(static_cast<uint32_t>(s.centerFreqHz)).u32(0).u32(static_cast<uint32_t>(s.startUnix)).zeros(26);
    w.text("data").u32(static_cast<uint32_t>(dataBytes));
    return w.take();
}

}

const FormatWriter kStudio1{"studio1", "Studio1 WAV with 38-byte auxi chunk", check, name, header};

}
