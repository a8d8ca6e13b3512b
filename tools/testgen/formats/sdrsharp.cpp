// SDR#. The I/Q recorder's own layout ("real"): RIFF/WAVE, 16-byte fmt chunk
// (format tag 1, or 3 for float), "data" at 36, samples at 44, in 8-bit
// unsigned, 16-bit or 32-bit float words. The "part" layout has an 18-byte
// fmt chunk, "data" at 38 and the samples at 46. Names, UTC with "Z":
//   SDRSharp_20190521_170204Z_137500000Hz_IQ.wav   (later builds, Hz)
//   SDRSharp_20140728_132746Z_227360kHz_IQ.wav     (open-source builds, kHz)
//   SDRSharp_20130101_123456_7100000Hz.wav         (early builds, local clock)
// The baseband recorder writes a plain 44-byte WAV named by its local clock
// time and the frequency only; its date comes from the file's modification
// time, which the generator sets to the recording's end.
#include <cstdio>

#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

std::string check(const RecordingParams& s)
{
    const std::string& unit = s.layout.frequencyUnit;
    if (unit != "Hz" && unit != "kHz" && unit != "MHz")
        return "the frequency unit is Hz, kHz or MHz";
    const uint64_t per = unit == "Hz" ? 1 : unit == "kHz" ? 1000 : 1000000;
    if (s.centerFreqHz % per != 0)
        return "the centre frequency is not a whole number of " + unit;
    return checkWordSize(s, {8, 16}, true);
}

std::string name(const RecordingParams& s)
{
    const std::string& unit = s.layout.frequencyUnit;
    const uint64_t per = unit == "kHz" ? 1000 : unit == "MHz" ? 1000000 : 1;
    const std::string frequency = std::to_string(s.centerFreqHz / per) + unit;
    if (s.layout.localClockName)
        return nameStamp(nameClock(s), "SDRSharp_%Y%m%d_%H%M%S_") + frequency + ".wav";
    return nameStamp(s.startUnix, "SDRSharp_%Y%m%d_%H%M%SZ_") + frequency + "_IQ.wav";
}

std::vector<uint8_t> header(const RecordingParams& s, uint64_t dataBytes)
{
    return s.layout.name == "real" ? plainWavHeader(s, dataBytes) : wavHeaderFmt18(s, dataBytes);
}

std::string basebandName(const RecordingParams& s)
{
    return nameStamp(nameClock(s), "%H-%M-%S_") + std::to_string(s.centerFreqHz) + "Hz.wav";
}

}

const FormatWriter kSdrSharp{"sdrsharp", "SDR# I/Q WAV, start and frequency in the name", check, name, header};
const FormatWriter kSdrSharpBaseband{"sdrsharpbaseband", "SDR# baseband recorder WAV, start from its clock and the file's time", check, basebandName, plainWavHeader};

}
