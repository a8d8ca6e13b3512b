// SDR# baseband recorder: RIFF/WAVE with a 16-byte fmt chunk, the samples
// where the data chunk's payload begins (44; 44 too when the walker finds no
// data chunk). The name is the recorder's local clock time (no date), then
// the centre frequency: 21-30-00_7100000Hz.wav (9 characters, the frequency,
// "Hz.wav").
// The start is the name's clock, moved to UTC by the user's UTC offset, on
// the day that puts it nearest to the file's modification time less the
// length: the recorder writes last when it stops, and copies keep that time
// (a copy's birth time is when it was copied). A name without a clock takes
// the modification time less the length as it is.
// Header, little-endian: 4 RIFF size, 24 sample rate, 28 byte rate, 34 bits.
#include <algorithm>

#include "platform/io/filetimes.h"
#include "recording/readers/namefields.h"
#include "recording/readers/recordingtimes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {
constexpr uint64_t kHeaderBytes = 44;
constexpr int64_t kCharsBeforeFrequency = 9;
constexpr int64_t kCharsAroundFrequency = 15;  // 9 in front, "Hz.wav" after
constexpr int64_t kDaySeconds = 86400;

// Seconds into the day of the name's hh-mm-ss, when it holds such a clock.
std::optional<int64_t> nameClock(const std::string& name)
{
    const std::optional<int> h = namefields::fixedDigits(name, {1, 2});
    const std::optional<int> m = namefields::fixedDigits(name, {4, 2});
    const std::optional<int> s = namefields::fixedDigits(name, {7, 2});
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59)
        return std::nullopt;
    return int64_t{*h} * 3600 + *m * 60 + *s;
}

int64_t floorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
}

void RecordingFileClass::OpenSdrSharpBasebandRecorderFile(const Block& block, const std::string& name, const FileRef& f)
{
    const uint64_t riffSize = readLE32(block, 4);
    const uint64_t byteRate = readLE32(block, 28);
    const WaveChunks chunks = waveChunks();
    const uint64_t first = recordingtimes::dataStart(firstSampleAt(chunks, kHeaderBytes), userDataOffset(kOffsetSdrSharpBaseband));
    const uint64_t seconds = recordingtimes::wholeSeconds(recordingtimes::riffClaim(riffSize), byteRate, recordingtimes::streamLength(*this), first);
    const std::optional<int64_t> modified = f ? fileModificationTime(*f) : std::nullopt;
    if (!modified) {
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

    const int64_t estimatedStart = *modified - static_cast<int64_t>(std::min<uint64_t>(seconds, INT32_MAX));
    const std::optional<int64_t> clock = nameClock(name);
    if (clock) {
        const int64_t utcOffsetHours = std::clamp<int64_t>(recordingSettings().prefsUtcOffset.load(), -1000, 1000);
        const int64_t shift = *clock + utcOffsetHours * 3600;
        // The day whose clock time lies at or before the target, or the next
        // one when that lies nearer.
        int64_t day = floorDiv(estimatedStart - shift, kDaySeconds) * kDaySeconds;
        if (estimatedStart - (day + shift) > day + kDaySeconds + shift - estimatedStart)
            day += kDaySeconds;
        recordingtimes::setTimes(*this, PlatformDate::fromUnix(day + *clock), utcOffsetHours);
    } else {
        recordingtimes::setTimes(*this, PlatformDate::fromUnix(estimatedStart), 0);
    }
    recordingtimes::moveToDataStart(*this, first);
    setEncodingFromFormat(chunks.format);
    formatName = "SDR# Baseband Recorder";
}
