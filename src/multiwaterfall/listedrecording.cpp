#include "multiwaterfall/listedrecording.h"

#include "platform/values/numbers.h"
#include "platform/values/platformdate.h"
#include "recording/recordingfileclass.h"

#include <limits>

namespace multiwaterfall {

namespace {
int64_t toInt64(uint64_t v)
{
    return v > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                              : static_cast<int64_t>(v);
}
}  // namespace

int64_t lengthInSeconds(const RecordingFileClass& rec)
{
    if (rec.ReadStream && rec.avg_bytes_per_sec > 0)
        return toInt64(rec.ReadStream->length() / rec.avg_bytes_per_sec);
    return toInt64(rec.numberSeconds);
}

ListedRecording describe(const RecordingFileClass& rec, const std::filesystem::path& file)
{
    ListedRecording r;
    r.file = file;
    r.start = toInt64(rec.startTimestamp);
    r.seconds = lengthInSeconds(rec);
    r.sampleRate = rec.samples_per_sec;
    r.centreHz = rec.CenterFreq;
    r.bandwidthHz = rec.Bandwidth;
    r.bitsPerSample = rec.bits_per_sample;
    r.iqChannels = rec.numIqChannels;
    return r;
}

std::optional<ListedRecording> openListed(const std::filesystem::path& file)
{
    RecordingFileClass rec;
    rec.OpenFile(file);
    if (!rec.ReadStream)
        return std::nullopt;
    return describe(rec, file);
}

QString timeText(int64_t unixSeconds)
{
    const PlatformDate d = PlatformDate::fromUnix(unixSeconds);
    return d.shortDate() + QStringLiteral(" ") + Format(d.hour(), QStringLiteral("00")) + QStringLiteral(":") +
           Format(d.minute(), QStringLiteral("00")) + QStringLiteral(":") + Format(d.second(), QStringLiteral("00")) +
           QStringLiteral("   ");
}

}  // namespace multiwaterfall
