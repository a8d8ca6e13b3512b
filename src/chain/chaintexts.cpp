#include "chain/chaintexts.h"

#include "platform/values/numbers.h"
#include "platform/values/platformdate.h"
#include "recording/recordingfileclass.h"

#include <QFile>

#include <algorithm>

namespace chaintexts {

QString dateTime(int64_t unixSeconds)
{
    const PlatformDate d = PlatformDate::fromUnix(unixSeconds);
    return d.shortDate() + " " + Format(d.hour(), "00") + "." + Format(d.minute(), "00") + "." +
           Format(d.second(), "00");
}

QStringList row(const ChainFilesClass& member)
{
    const QString name = member.file ? QFile::decodeName(QByteArray::fromStdString(member.file->filename().native()))
                                     : QString();
    return {name,
            dateTime(member.startTimestamp),
            dateTime(member.endTimeStamp),
            Str(member.seconds),
            Str(member.floatSeconds),
            Str(member.dataStartPositon)};
}

Labels labels(const RecordingFileClass& r)
{
    Labels l;
    l.centerFreq = "Center: " + Str(static_cast<double>(r.CenterFreq) / 1000.0) + " kHz";
    l.sampleRate = "Sample Rate: " + Str(static_cast<double>(r.samples_per_sec) / 1000.0) + " kHz";
    l.wordSize = "Word Size: " + Str(r.bits_per_sample) + " bits";
    l.startTime = "Start: " + dateTime(static_cast<int64_t>(std::min<uint64_t>(r.startTimestamp, INT64_MAX)));
    l.endTime = "End: " + dateTime(static_cast<int64_t>(std::min<uint64_t>(r.endTimestsamp, INT64_MAX)));
    const uint64_t length = r.endTimestsamp >= r.startTimestamp ? r.endTimestsamp - r.startTimestamp : 0;
    l.lengthSeconds = "Length: " + Str(length) + " seconds";
    return l;
}

}  // namespace chaintexts
