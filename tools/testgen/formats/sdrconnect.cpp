// SDRconnect: a small RIFF/WAVE file with a 28-byte JUNK chunk, or a large
// RF64 file with a ds64 chunk in its place; a 16-byte fmt chunk and "data"
// at 72 in both, samples at 80. Start (UTC) and frequency in the name.
#include "testgen/bytewriter.h"
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

constexpr uint64_t kDataStart = 80;

std::string check(const RecordingParams& s)
{
    return checkWordSize(s, {8, 16, 24, 32}, true);
}

std::string name(const RecordingParams& s)
{
    return nameStamp(s.startUnix, "SDRconnect_IQ_%Y%m%d_%H%M%S_") + std::to_string(s.centerFreqHz) + "HZ.wav";
}

std::vector<uint8_t> smallHeader(const RecordingParams& s, uint64_t dataBytes)
{
    ByteWriter w;
    w.text("RIFF").u32(static_cast<uint32_t>(kDataStart - 8 + dataBytes)).text("WAVE");
    w.text("JUNK").u32(28).zeros(28);
    w.bytes(fmtChunk(s, false));
    w.text("data").u32(static_cast<uint32_t>(dataBytes));
    return w.take();
}

std::vector<uint8_t> largeHeader(const RecordingParams& s, uint64_t dataBytes)
{
    ByteWriter w;
    w.text("RF64").u32(0xFFFFFFFFu).text("WAVE");
    w.text("ds64").u32(28).u64(kDataStart - 8 + dataBytes).u64(dataBytes);
    w.u64(dataBytes / static_cast<uint64_t>(s.sample.bytesPerFrame())).u32(0);
    w.bytes(fmtChunk(s, false));
    w.text("data").u32(0xFFFFFFFFu);
    return w.take();
}

}

const FormatWriter kSdrConnect{"sdrconnect", "SDRconnect WAV with JUNK chunk", check, name, smallHeader};
const FormatWriter kSdrConnectRf64{"sdrconnectrf64", "SDRconnect RF64 with ds64 chunk", check, name, largeHeader};

}
