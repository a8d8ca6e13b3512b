#include "prefs/demoddirectorymenumodel.h"

#include <QFile>
#include <filesystem>
#include <system_error>

namespace {
// Characters, not UTF-16 units: one character outside the BMP is still one.
qsizetype characterCount(const QString& text)
{
    qsizetype n = 0;
    for (QChar c : text)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}
}

QStringList DemodDirectoryMenuModel::entriesFor(const QStringList& savedDirectories)
{
    QStringList entries;
    for (const QString& path : savedDirectories) {
        if (characterCount(path) >= 2)
            entries.append(path);
    }
    return entries;
}

QString DemodDirectoryMenuModel::captionFor(const QString& path)
{
    QString caption = path;
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

FolderRef DemodDirectoryMenuModel::directoryFromPath(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const std::filesystem::path p(QFile::encodeName(path).toStdString());
    std::error_code ec;
    if (!std::filesystem::exists(p, ec))
        return std::nullopt;
    return p;
}
