// KiwiRecorder I/Q recordings: RIFF/WAVE, the samples where the first data
// chunk's payload begins (44 in a plain file; 62 with --kiwi-wav, where a
// 10-byte "kiwi" chunk comes first; 48 when the walker finds no data chunk).
// The name is the start (UTC), the centre frequency in Hz, an optional
// station field and the mode, "_"-separated:
//   20231015T143000Z_7100000_iq.wav
//   20231015T143000Z_7100000_mystation_iq.wav  (the station may hold "_")
//   yyyymmdd (8 characters) "T" hhmmss and one letter (7 characters), Hz, ...
// Header, little-endian: 4 RIFF size (the length counts it), 24 sample rate,
// 28 byte rate, 34 bits per value. The data length is the data chunk's size,
// or all the file holds after the first sample when --kiwi-wav goes on in
// further chunks (their small "kiwi" chunks are then read as samples).
#include "recording/readers/namefields.h"
#include "recording/readers/recordingtimes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {
constexpr uint64_t kHeaderBytes = 48;
constexpr namefields::FixedField kDate[3] = {{1, 4}, {5, 2}, {7, 2}};
constexpr namefields::FixedField kTime[3] = {{1, 2}, {3, 2}, {5, 2}};

std::optional<PlatformDate> recorderStart(const std::vector<std::string_view>& fields)
{
    if (fields.size() < 3)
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
    const WaveChunks chunks = waveChunks();
    const uint64_t first = recordingtimes::dataStart(firstSampleAt(chunks, kHeaderBytes), userDataOffset(kOffsetKiwiRecorder));
    data_len = sampleBytes(chunks, first);

    const std::vector<std::string_view> fields = namefields::split(name, '_');
    const std::optional<PlatformDate> start = recorderStart(fields);
    if (!start)
        return false;
    CenterFreq = namefields::frequencyHz(fields[1]);
    numberSeconds = recordingtimes::wholeSeconds(recordingtimes::riffClaim(filelength), avg_bytes_per_sec, recordingtimes::streamLength(*this), first);
    Bandwidth = samples_per_sec;
    recordingtimes::setTimes(*this, *start, 0);
    recordingtimes::moveToDataStart(*this, first);
    setEncodingFromFormat(chunks.format);
    formatName = "KiwiSDR KiwiRecorder";
    return true;
}
