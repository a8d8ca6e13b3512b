// SDR# baseband recorder: RIFF/WAVE with a 16-byte fmt chunk, samples from
// byte 44. The name is a clock time (no date), then the centre
// frequency: 21-30-00_7100000Hz.wav (9 characters, the frequency, "Hz.wav").
// The name holds no date, so the start comes from the file system.
// Header, little-endian: 4 RIFF size, 24 sample rate, 28 byte rate, 34 bits.
#include "platform/io/filetimes.h"
#include "recording/readers/namefields.h"
#include "recording/readers/recordingtimes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {
constexpr uint64_t kHeaderBytes = 44;
constexpr int64_t kCharsBeforeFrequency = 9;
constexpr int64_t kCharsAroundFrequency = 15;  // 9 in front, "Hz.wav" after

// The moment recording began, from the file system (see startFromFileTime).
std::optional<int64_t> recordingStart(const std::filesystem::path& path, uint64_t lengthSeconds)
{
    const std::optional<FileTime> t = fileCreationTime(path);
    if (!t)
        return std::nullopt;
    return recordingtimes::startFromFileTime(*t, lengthSeconds);
}
}

void RecordingFileClass::OpenSdrSharpBasebandRecorderFile(const Block& block, const std::string& name, const FileRef& f)
{
    const uint64_t riffSize = readLE32(block, 4);
    const uint64_t byteRate = readLE32(block, 28);
    const uint64_t first = recordingtimes::dataStart(kHeaderBytes, recordingSettings().dataOffset(kOffsetSdrSharpBaseband));
    const uint64_t seconds = recordingtimes::wholeSeconds(riffSize, byteRate, recordingtimes::streamLength(*this), first);
    const std::optional<int64_t> start = f ? recordingStart(*f, seconds) : std::nullopt;
    if (!start) {
        writeDebugMessage("OpenSdrSharpBasebandRecorderFile: no file time for " + name);
        numberSeconds = 0;
        return;
    }
    filelength = riffSize;
    samples_per_sec = readLE32(block, 24);
    avg_bytes_per_sec = byteRate;
    bits_per_sample = readLE16(block, 34);
    const int64_t frequencyChars = static_cast<int64_t>(name.size()) - kCharsAroundFrequency;
    CenterFreq = namefields::frequencyHz(namefields::substring(name, kCharsBeforeFrequency + 1, frequencyChars));
    numberSeconds = seconds;
    Bandwidth = samples_per_sec;
    recordingtimes::setTimes(*this, PlatformDate::fromUnix(*start), 0);
    recordingtimes::moveToDataStart(*this, first);
    setEncodingFromFormat(waveChunks().format);
    formatName = "SDR# Baseband Recorder";
}
