// KiwiSDR recordings saved from its web interface: RIFF/WAVE with a 16-byte
// fmt chunk and "data" at 36, the samples where the data chunk's payload
// begins (44; 46 when the walker finds no data chunk). The name carries the
// receiver's host name, the start (UTC) and the centre frequency in kHz; its
// last five "_"-separated fields are fixed, the host name (which may hold
// "_" itself) is all before them:
//   KiwiSDR_2023-06-01T14_05_33Z_7074.00_iq.wav
//   my_kiwi_2023-06-01T14_05_33Z_7074.000_iq.wav
//   host, yyyy-mm-ddThh, mm, ssZ, kHz, "iq.wav".
// Header, little-endian: 4 RIFF size (the length counts it), 24 sample rate,
// 28 byte rate, 34 bits per value; the data chunk's size is the data length.
#include "recording/readers/namefields.h"
#include "recording/readers/recordingtimes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {
constexpr uint64_t kHeaderBytes = 46;
constexpr size_t kFixedFields = 5;

// The start written in the name, when the name follows the scheme.
std::optional<PlatformDate> fileBrowserStart(const std::vector<std::string_view>& fields)
{
    const std::vector<std::string_view> dateAndHour = namefields::split(fields[0], 'T');
    if (dateAndHour.size() != 2)
        return std::nullopt;
    const std::vector<std::string_view> date = namefields::split(dateAndHour[0], '-');
    if (date.size() != 3)
        return std::nullopt;
    using namefields::calendarNumber;
    return namefields::recordingDate(namefields::Clock{calendarNumber(date[0]), calendarNumber(date[1]), calendarNumber(date[2]),
                                                       calendarNumber(dateAndHour[1]), calendarNumber(fields[1]), calendarNumber(fields[2])});
}
}

bool RecordingFileClass::OpenKiwiSdrFileBrowser(const Block& block, const std::string& name)
{
    writeDebugMessage("OpenKiwiSdrFileBrowser");
    filelength = readLE32(block, 4);
    samples_per_sec = readLE32(block, 24);
    avg_bytes_per_sec = readLE32(block, 28);
    bits_per_sample = readLE16(block, 34);
    const WaveChunks chunks = waveChunks();
    const uint64_t first = recordingtimes::dataStart(firstSampleAt(chunks, kHeaderBytes), userDataOffset(kOffsetKiwiFileBrowser));
    data_len = sampleBytes(chunks, first);

    const std::vector<std::string_view> all = namefields::split(name, '_');
    // At least one field of host name in front of the fixed ones.
    if (all.size() <= kFixedFields)
        return false;
    const std::vector<std::string_view> fields(all.end() - kFixedFields, all.end());
    const std::optional<PlatformDate> start = fileBrowserStart(fields);
    if (!start)
        return false;
    CenterFreq = namefields::frequencyHz(fields[3], 1000.0);
    numberSeconds = recordingtimes::wholeSeconds(recordingtimes::riffClaim(filelength), avg_bytes_per_sec, recordingtimes::streamLength(*this), first);
    Bandwidth = samples_per_sec;
    recordingtimes::setTimes(*this, *start, 0);
    recordingtimes::moveToDataStart(*this, first);
    setEncodingFromFormat(chunks.format);
    formatName = "KiwiSDR File Browser";
    return true;
}
