// Perseus: RIFF/WAVE, 16-byte fmt, 34-byte "rcvr" (centre frequency, rate
// code, start time), then "data" at 78; samples at 86.
#include "testgen/bytewriter.h"
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

int rateCode(uint32_t rate)
{
    const uint32_t rates[] = {125000, 250000, 500000, 1000000, 2000000};
    for (int i = 0; i < 5; ++i)
        if (rates[i] == rate)
            return i;
    return -1;
}

std::string check(const RecordingParams& s)
{
    if (rateCode(s.sampleRate) < 0)
        return "Perseus rates are 125000, 250000, 500000, 1000000 and 2000000";
    return checkWordSize(s, {16, 24}, false);
}

std::string name(const RecordingParams& s)
{
    return nameStamp(s.startUnix, "perseus_%Y%m%d_%H%M%SZ_") + std::to_string(s.centerFreqHz / 1000) + "k.wav";
}

std::vector<uint8_t> header(const RecordingParams& s, uint64_t dataBytes)
{
    ByteWriter w;
    riffWaveStart(w, s, 86, dataBytes, false);
    w.text("rcvr").u32(34);
    w.u32(static_cast<uint32_t>(s.centerFreqHz)).u32(static_cast<uint32_t>(rateCode(s.sampleRate))).u32(static_cast<uint32_t>(s.startUnix));
    w.zeros(22);
    w.text("data").u32(static_cast<uint32_t>(dataBytes));
    return w.take();
}

}

const FormatWriter kPerseus{"perseus", "Perseus WAV with rcvr chunk", check, name, header};

}
