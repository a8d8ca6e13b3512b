// SDR#: RIFF/WAVE with an 18-byte fmt chunk and "data" at 38, samples at 46;
// start (UTC) and centre frequency in the name. The baseband recorder writes
// a plain 44-byte WAV named by its clock time and the frequency only.
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

std::string check(const RecordingParams& s)
{
    return checkWordSize(s, {8, 16}, true);
}

std::string name(const RecordingParams& s)
{
    return nameStamp(s.startUnix, "SDRSharp_%Y%m%d_%H%M%SZ_") + std::to_string(s.centerFreqHz) + "Hz_IQ.wav";
}

std::string basebandName(const RecordingParams& s)
{
    return nameStamp(s.startUnix, "%H-%M-%S_") + std::to_string(s.centerFreqHz) + "Hz.wav";
}

}

const FormatWriter kSdrSharp{"sdrsharp", "SDR# I/Q WAV, start and frequency in the name", check, name, wavHeaderFmt18};
const FormatWriter kSdrSharpBaseband{"sdrsharpbaseband", "SDR# baseband recorder WAV, start from the file's creation", check, basebandName, plainWavHeader};

}
