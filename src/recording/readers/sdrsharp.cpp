// SDR# I/Q recordings: RIFF/WAVE, the samples where the data chunk's payload
// begins (44 after the 16-byte fmt chunk SDR# writes, 46 after an 18-byte
// one; 46 when the walker finds no data chunk). The name carries the start
// and the centre frequency with its unit:
//   SDRSharp_20230101_123456Z_7100000Hz_IQ.wav     (UTC, as the Z says)
//   SDRSharp_20140728_132746Z_227360kHz_IQ.wav
//   SDRSharp_20130101_123456_7100000Hz.wav         (early names: local time)
//   characters 10-13 year, 14-15 month, 16-17 day, 19-24 hhmmss, then the
//   frequency from character 27 (26 without the Z): a number and "Hz",
//   "kHz", "MHz" or "GHz" (hertz when no unit follows).
// Word size, rate and byte rate come from the fmt chunk. The length counts
// the RIFF size, limited to what the file holds.
#include "recording/readers/namefields.h"
#include "recording/readers/recordingtimes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {
constexpr uint64_t kHeaderBytes = 46;
constexpr namefields::FixedField kDate[3] = {{10, 4}, {14, 2}, {16, 2}};
constexpr namefields::FixedField kTime[3] = {{19, 2}, {21, 2}, {23, 2}};
constexpr int64_t kFrequencyAfterZ = 27;
}

void RecordingFileClass::OpenSdrSharpFile(const Block& block, const std::string& name)
{
    const std::optional<PlatformDate> start = namefields::recordingDate(namefields::clockAt(name, kDate, name, kTime));
    if (!start) {
        writeDebugMessage("OpenSdrSharpFile: no start date in " + name);
        numberSeconds = 0;
        return;
    }
    const WaveChunks chunks = waveChunks();
    filelength = readLE32(block, 4);
    samples_per_sec = chunks.format ? chunks.format->sampleRate : readLE32(block, 24);
    avg_bytes_per_sec = chunks.format ? chunks.format->byteRate : readLE32(block, 28);
    bits_per_sample = chunks.format ? chunks.format->bitsPerSample : readLE16(block, 34);
    // Without the Z the time field is followed by "_" at once and the name
    // shows the recorder's local clock.
    const bool localClock = namefields::substring(name, 25, 1) == "_";
    const int64_t frequencyAt = localClock ? kFrequencyAfterZ - 1 : kFrequencyAfterZ;
    CenterFreq = namefields::frequencyWithUnit(namefields::substring(name, frequencyAt, static_cast<int64_t>(name.size())));

    const uint64_t first = recordingtimes::dataStart(firstSampleAt(chunks, kHeaderBytes), userDataOffset(kOffsetSdrSharp));
    numberSeconds = recordingtimes::wholeSeconds(recordingtimes::riffClaim(filelength), avg_bytes_per_sec, recordingtimes::streamLength(*this), first);
    Bandwidth = samples_per_sec;
    recordingtimes::setTimes(*this, *start, localClock ? recordingSettings().prefsUtcOffset.load() : 0);
    recordingtimes::moveToDataStart(*this, first);
    setEncodingFromFormat(chunks.format);
    formatName = "SDR#";
}
