// KiwiRecorder I/Q recordings: RIFF/WAVE, samples from byte 48. The name is
// the start (UTC) and the centre frequency in Hz in three "_"-separated fields:
//   20231015T143000Z_7100000_iq.wav
//   yyyymmdd (8 characters) "T" hhmmss and one letter (7 characters), Hz, "iq.wav".
// Header, little-endian: 4 RIFF size (the length counts it), 24 sample rate,
// 28 byte rate, 34 bits per value, 86 size of the data (0: RIFF size - 100).
#include "recording/readers/namefields.h"
#include "recording/readers/recordingtimes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {
constexpr uint64_t kHeaderBytes = 48;
constexpr uint64_t kBytesBeforeData = 100;
constexpr namefields::FixedField kDate[3] = {{1, 4}, {5, 2}, {7, 2}};
constexpr namefields::FixedField kTime[3] = {{1, 2}, {3, 2}, {5, 2}};

std::optional<PlatformDate> recorderStart(const std::vector<std::string_view>& fields)
{
    if (fields.size() != 3)
        return std::nullopt;
    const std::vector<std::string_view> parts = namefields::split(fields[0], 'T');
    if (parts.size() != 2 || parts[0].size() != 8 || parts[1].size() != 7)
        return std::nullopt;
    return namefields::recordingDate(namefields::clockAt(parts[0], kDate, parts[1], kTime));
}
}

bool RecordingFileClass::OpenKiwiSdrFileKiwiRecorder(const Block& block, const std::string& name)
{
    writeDebugMessage("OpenKiwiSdrFileKiwiRecorder");
    filelength = readLE32(block, 4);
    samples_per_sec = readLE32(block, 24);
    avg_bytes_per_sec = readLE32(block, 28);
    bits_per_sample = readLE16(block, 34);
    data_len = readLE32(block, 86);
    if (data_len == 0)
        data_len = filelength > kBytesBeforeData ? filelength - kBytesBeforeData : 0;

    const std::vector<std::string_view> fields = namefields::split(name, '_');
    const std::optional<PlatformDate> start = recorderStart(fields);
    if (!start)
        return false;
    CenterFreq = namefields::frequencyHz(fields[1]);
    const uint64_t first = recordingtimes::dataStart(kHeaderBytes, recordingSettings().dataOffset(kOffsetKiwiRecorder));
    numberSeconds = recordingtimes::wholeSeconds(filelength, avg_bytes_per_sec, recordingtimes::streamLength(*this), first);
    Bandwidth = samples_per_sec;
    recordingtimes::setTimes(*this, *start, 0);
    recordingtimes::moveToDataStart(*this, first);
    setEncodingFromFormat(waveChunks().format);
    formatName = "KiwiSDR KiwiRecorder";
    return true;
}
