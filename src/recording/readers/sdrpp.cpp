// SDR++ baseband recordings: a canonical 44-byte WAV header, then I/Q pairs
// to the end of the file: 8-bit unsigned, 16- or 32-bit integer or 32-bit
// float words, as the fmt chunk says. The name's four "_"-separated fields:
//   baseband_7100000Hz_21-05-30_14-03-2024.wav
//   prefix, centre frequency in Hz, hh-mm-ss, dd-mm-yyyy and the extension.
// SDR++ names by the machine's local clock; the user's UTC offset moves the
// stamps to UTC, the dates keep the name's clock digits.
// The sample rate, word size and byte rate come from the fmt chunk (16-bit
// words at 4 bytes a sample when it has none), the samples begin where the
// data chunk's payload does (44 without one); the length comes from the size
// of the file.
#include "recording/headerbytes.h"
#include "recording/readers/namefields.h"
#include "recording/readers/recordingtimes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {
constexpr size_t kFieldCount = 4;
constexpr uint64_t kHeaderBytes = 44;
constexpr namefields::FixedField kDate[3] = {{7, 4}, {4, 2}, {1, 2}};
constexpr namefields::FixedField kTime[3] = {{1, 2}, {4, 2}, {7, 2}};
}

void RecordingFileClass::OpenSdrppFile(const Block& block, const std::string& name)
{
    writeDebugMessage("OpenSdrppFile");
    const std::vector<std::string_view> fields = namefields::split(name, '_');
    std::optional<PlatformDate> start;
    if (fields.size() == kFieldCount)
        start = namefields::recordingDate(namefields::clockAt(fields[3], kDate, fields[2], kTime));
    if (!start) {
        writeDebugMessage("wrong number of fields or no date: " + std::to_string(fields.size()));
        numberSeconds = 0;
        return;
    }
    const WaveChunks chunks = waveChunks();
    filelength = recordingtimes::streamLength(*this);
    samples_per_sec = readLE32(block, 24);
    bits_per_sample = chunks.format ? chunks.format->bitsPerSample : 16;
    avg_bytes_per_sec = chunks.format ? chunks.format->byteRate : headerbytes::bytesPerSecond(samples_per_sec, bits_per_sample);
    data_len = filelength;
    CenterFreq = namefields::frequencyHz(fields[1]);
    const uint64_t first = recordingtimes::dataStart(firstSampleAt(chunks, kHeaderBytes), userDataOffset(kOffsetSdrpp));
    numberSeconds = recordingtimes::wholeSeconds(filelength, avg_bytes_per_sec, filelength, first);
    Bandwidth = samples_per_sec;
    recordingtimes::setTimes(*this, *start, recordingSettings().prefsUtcOffset.load());
    endTimestamp = endTimestsamp;  // this format has always filled both end fields
    recordingtimes::moveToDataStart(*this, first);
    setEncodingFromFormat(chunks.format);
    formatName = "SDR++";
}
