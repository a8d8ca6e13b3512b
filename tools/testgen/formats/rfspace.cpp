// RFSpace (SpectraVue): RIFF/WAVE with an 18-byte fmt chunk and a 68-byte
// "auxi" chunk at 38 (start and stop date-time records at 46 and 62, centre
// frequency at 78, bandwidth at 90), then "data" at 114; samples at 122.
// The "auxi72" layout has a 72-byte auxi chunk: "data" at 118, samples at 126.
// The plain variant is a bare 16-byte-fmt WAV with "data" at 36.
#include <cmath>

#include "testgen/bytewriter.h"
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

std::string check(const RecordingParams& s)
{
    return checkWordSize(s, {16, 24, 32}, true);
}

std::string name(const RecordingParams& s)
{
    return nameStamp(s.startUnix, "rfspace_%Y%m%d_%H%M%S_") + std::to_string(s.centerFreqHz) + ".wav";
}

std::string plainName(const RecordingParams& s)
{
    return nameStamp(s.startUnix, "iq_%Y%m%d_%H%M%S.wav");
}

std::vector<uint8_t> header(const RecordingParams& s, uint64_t dataBytes)
{
    const uint32_t auxiBytes = s.layout.name == "auxi72" ? 72 : 68;
    ByteWriter w;
    riffWaveStart(w, s, 54 + auxiBytes, dataBytes, true);
    w.text("auxi").u32(auxiBytes);
    const int64_t seconds = static_cast<int64_t>(std::floor(static_cast<double>(dataBytes) / static_cast<double>(bytesPerSecond(s))));
    dateRecord(w, s.startUnix);
    dateRecord(w, s.startUnix + seconds);
    const uint32_t bandwidth = static_cast<uint32_t>(s.sampleRate * 0.8);
    w.u32(static_cast<uint32_t>(s.centerFreqHz)).u32(0).u32(0).u32(bandwidth);
    w.padTo(46 + auxiBytes);
    w.text("data").u32(static_cast<uint32_t>(dataBytes));
    return w.take();
}

}

const FormatWriter kRfSpace{"rfspace", "RFSpace WAV with 68-byte auxi chunk (72 bytes: auxi72)", check, name, header, "auxi72"};
const FormatWriter kRfSpacePlain{"rfspace1", "plain I/Q WAV (data chunk at 36), read as RFSpace kind 1", check, plainName, plainWavHeader};

}
