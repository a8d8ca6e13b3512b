// SDR# I/Q recordings: RIFF/WAVE written with an 18-byte fmt chunk, so the
// samples follow the data chunk header at byte 46. The name carries the start
// (UTC, as the Z says) and the centre frequency in hertz:
//   SDRSharp_20230101_123456Z_7100000Hz_IQ.wav
//   characters 10-13 year, 14-15 month, 16-17 day, 19-24 hhmmss,
//   27 to length - 9 the frequency, then the 9 characters "Hz_IQ.wav".
// Header, little-endian: 4 RIFF size, 24 sample rate, 28 byte rate, 34 bits
// per value. The length counts the RIFF size, limited to what the file holds.
#include "recording/readers/namefields.h"
#include "recording/readers/recordingtimes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {
constexpr uint64_t kHeaderBytes = 46;
constexpr namefields::FixedField kDate[3] = {{10, 4}, {14, 2}, {16, 2}};
constexpr namefields::FixedField kTime[3] = {{19, 2}, {21, 2}, {23, 2}};
constexpr int64_t kCharsAroundFrequency = 35;  // 26 in front of it, 9 after it
}

void RecordingFileClass::OpenSdrSharpFile(const Block& block, const std::string& name)
{
    const std::optional<PlatformDate> start = namefields::recordingDate(namefields::clockAt(name, kDate, name, kTime));
    if (!start) {
        writeDebugMessage("OpenSdrSharpFile: no start date in " + name);
        numberSeconds = 0;
        return;
    }
    filelength = readLE32(block, 4);
    samples_per_sec = readLE32(block, 24);
    avg_bytes_per_sec = readLE32(block, 28);
    bits_per_sample = readLE16(block, 34);
    const int64_t frequencyChars = static_cast<int64_t>(name.size()) - kCharsAroundFrequency;
    CenterFreq = namefields::frequencyHz(namefields::substring(name, 27, frequencyChars));

    const uint64_t first = recordingtimes::dataStart(kHeaderBytes, recordingSettings().dataOffset(kOffsetSdrSharp));
    numberSeconds = recordingtimes::wholeSeconds(filelength, avg_bytes_per_sec, recordingtimes::streamLength(*this), first);
    Bandwidth = samples_per_sec;
    recordingtimes::setTimes(*this, *start, 0);
    recordingtimes::moveToDataStart(*this, first);
    setEncodingFromFormat(waveChunks().format);
    formatName = "SDR#";
}
