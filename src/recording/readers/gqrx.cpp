// Gqrx I/Q recordings: raw interleaved 32-bit float I and Q from byte 0, no
// header at all. Everything else is in the name's six "_"-separated fields:
//   gqrx_20230101_123456_7100000_2000000_fc.raw
//   prefix, yyyymmdd, hhmmss, centre frequency in Hz, sample rate, the rest.
// Gqrx stamps UTC; the user's UTC offset moves the stamps, not the dates.
#include "recording/readers/namefields.h"
#include "recording/readers/recordingtimes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {
constexpr size_t kFieldCount = 6;
constexpr uint64_t kBytesPerSample = 8;  // two 32-bit values
constexpr namefields::FixedField kDate[3] = {{1, 4}, {5, 2}, {7, 2}};
constexpr namefields::FixedField kTime[3] = {{1, 2}, {3, 2}, {5, 2}};
}

void RecordingFileClass::OpenGqrxFile(const Block&, const std::string& name)
{
    const std::vector<std::string_view> fields = namefields::split(name, '_');
    std::optional<PlatformDate> start;
    if (fields.size() == kFieldCount)
        start = namefields::recordingDate(namefields::clockAt(fields[1], kDate, fields[2], kTime));
    if (!start) {
        writeDebugMessage("wrong number of fields or no date: " + std::to_string(fields.size()));
        numberSeconds = 0;
        return;
    }
    filelength = recordingtimes::streamLength(*this);
    data_len = filelength;
    samples_per_sec = namefields::frequencyHz(fields[4]);
    avg_bytes_per_sec = samples_per_sec > UINT64_MAX / kBytesPerSample ? 0 : samples_per_sec * kBytesPerSample;
    bits_per_sample = 32;
    CenterFreq = namefields::frequencyHz(fields[3]);
    numberSeconds = recordingtimes::wholeSeconds(data_len, avg_bytes_per_sec, filelength, 0);
    Bandwidth = samples_per_sec;
    recordingtimes::setTimes(*this, *start, recordingSettings().prefsUtcOffset.load());
    recordingtimes::moveToDataStart(*this, 0);
    sampleEncoding = SampleEncoding::IeeeFloat;
    formatName = "Gqrx";
}
