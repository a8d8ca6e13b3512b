// Raw Linrad: 41-byte header (I32 -1, F64 start, F64 centre MHz, 8 bytes,
// U32 channels, U32 4, U32 rate, 1 byte), then 16-bit I/Q per channel.
#include "testgen/bytewriter.h"
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

std::string check(const RecordingParams& s)
{
    if (s.channels != 1 && s.channels != 2)
        return "Linrad recordings hold 1 or 2 channels";
    return checkWordSize(s, {16}, false);
}

std::string name(const RecordingParams& s)
{
    return nameStamp(s.startUnix, "linrad_%Y%m%d_%H%M%S.raw");
}

std::vector<uint8_t> header(const RecordingParams& s, uint64_t)
{
    ByteWriter w;
    w.i32(-1).f64(static_cast<double>(s.startUnix)).f64(static_cast<double>(s.centerFreqHz) / 1e6).zeros(8);
    w.u32(static_cast<uint32_t>(s.channels)).u32(4).u32(s.sampleRate).u8(0);
    return w.take();
}

}

const FormatWriter kLinrad{"linrad", "raw Linrad file with 41-byte header", check, name, header};

}
