// ELAD: RIFF/WAVE, 16-byte fmt, 164-byte "auxi" (start and stop date-time
// records at 44 and 60, centre frequency at 76, bandwidth at 88), a 28-byte
// "elad" chunk, then "data" at 244; samples at 252.
#include <cmath>

#include "testgen/bytewriter.h"
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

constexpr uint32_t kAuxiBytes = 164;
constexpr uint32_t kEladBytes = 28;

std::string check(const RecordingParams& s)
{
    return checkWordSize(s, {16, 24, 32}, false);
}

std::string name(const RecordingParams& s)
{
    return nameStamp(s.startUnix, "elad_%Y%m%d_%H%M%S_") + std::to_string(s.centerFreqHz) + ".wav";
}

std::vector<uint8_t> header(const RecordingParams& s, uint64_t dataBytes)
{
    const uint32_t dataStart = 44 + kAuxiBytes + 8 + kEladBytes + 8;
    ByteWriter w;
    riffWaveStart(w, s, dataStart, dataBytes, false);
    w.text("auxi").u32(kAuxiBytes);
    const int64_t seconds = static_cast<int64_t>(std::floor(static_cast<double>(dataBytes) / static_cast<double>(bytesPerSecond(s))));
    dateRecord(w, s.startUnix);
    dateRecord(w, s.startUnix + seconds);
    w.u32(static_cast<uint32_t>(s.centerFreqHz)).u32(0).u32(0).u32(static_cast<uint32_t>(s.sampleRate));
    w.padTo(44 + kAuxiBytes);
    w.text("elad").u32(kEladBytes).zeros(kEladBytes);
    w.text("data").u32(static_cast<uint32_t>(dataBytes));
    return w.take();
}

}

const FormatWriter kElad{"elad", "ELAD WAV with auxi and elad chunks", check, name, header};

}
