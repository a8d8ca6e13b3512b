#include "mainwindow/recordingrowtext.h"

#include "mainwindow/folderlisting.h"
#include "recording/recordingfileclass.h"

#include <QDateTime>
#include <QLocale>
#include <system_error>

QString RecordingRowText::GetRecFileInfoForList(const FolderItem& f, bool startTimeInList)
{
    std::error_code ec;
    if (!f || !std::filesystem::exists(*f, ec))
        return {};
    if (FolderListing::isFolder(*f) || !startTimeInList)
        return displayName(*f);

    RecordingFileClass r;
    r.silent = true;
    r.OpenFile(*f);
    if (static_cast<int64_t>(r.numberSeconds) <= 0)
        return displayName(*f);
    const QString s = summary(r);
    return s.isEmpty() ? displayName(*f) : s;
}

QString RecordingRowText::summary(const RecordingFileClass& r)
{
    const int64_t start = static_cast<int64_t>(r.startTimestamp);
    const QDateTime t = QDateTime::fromSecsSinceEpoch(start, Qt::UTC);
    if (!t.isValid())
        return {};
    const QString date = QLocale::system().toString(t.date(), QLocale::ShortFormat);
    const QString time = t.time().toString(QStringLiteral("HH:mm:ss"));
    const QString khz = QString::number(static_cast<double>(r.CenterFreq) / 1000.0, 'f', 3);
    const QString bw = QString::number(static_cast<double>(r.Bandwidth) / 1000.0, 'f', 0);
    return date + u' ' + time + u' ' + khz + QStringLiteral("  ") + bw + QStringLiteral(" kHz");
}
