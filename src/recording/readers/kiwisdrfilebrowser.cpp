// KiwiSDR recordings saved from its file browser: RIFF/WAVE, samples from
// byte 46. The name carries the start (UTC) and the centre frequency in kHz
// in six "_"-separated fields, the date and hour split at "T":
//   KiwiSDR_2023-06-01T14_05_33Z_7074.00_iq.wav
//   label, yyyy-mm-ddThh, mm, ssZ, kHz, "iq.wav".
// Header, little-endian: 4 RIFF size (the length counts it), 24 sample rate,
// 28 byte rate, 34 bits per value, 86 size of the data.
#include "recording/readers/namefields.h"
#include "recording/readers/recordingtimes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {
constexpr uint64_t kHeaderBytes = 46;

// The start written in the name, when the name follows the scheme.
std::optional<PlatformDate> fileBrowserStart(const std::vector<std::string_view>& fields)
{
    if (fields.size() != 6)
        return std::nullopt;
    const std::vector<std::string_view> dateAndHour = namefields::split(fields[1], 'T');
    if (dateAndHour.size() != 2)
        return std::nullopt;
    const std::vector<std::string_view> date = namefields::split(dateAndHour[0], '-');
    if (date.size() != 3)
        return std::nullopt;
    using namefields::calendarNumber;
    return namefields::recordingDate(namefields::Clock{calendarNumber(date[0]), calendarNumber(date[1]), calendarNumber(date[2]),
                                                       calendarNumber(dateAndHour[1]), calendarNumber(fields[2]), calendarNumber(fields[3])});
}
}

bool RecordingFileClass::OpenKiwiSdrFileBrowser(const Block& block, const std::string& name)
{
    writeDebugMessage("OpenKiwiSdrFileBrowser");
    filelength = readLE32(block, 4);
    samples_per_sec = readLE32(block, 24);
    avg_bytes_per_sec = readLE32(block, 28);
    bits_per_sample = readLE16(block, 34);
    data_len = readLE32(block, 86);

    const std::vector<std::string_view> fields = namefields::split(name, '_');
    const std::optional<PlatformDate> start = fileBrowserStart(fields);
    if (!start)
        return false;
    CenterFreq = namefields::frequencyHz(fields[4], 1000.0);
    const uint64_t first = recordingtimes::dataStart(kHeaderBytes, recordingSettings().dataOffset(kOffsetKiwiFileBrowser));
    numberSeconds = recordingtimes::wholeSeconds(filelength, avg_bytes_per_sec, recordingtimes::streamLength(*this), first);
    Bandwidth = samples_per_sec;
    recordingtimes::setTimes(*this, *start, 0);
    recordingtimes::moveToDataStart(*this, first);
    setEncodingFromFormat(waveChunks().format);
    formatName = "KiwiSDR File Browser";
    return true;
}
