#include "multiwaterfall/waterfallpng.h"

#include "mainwindow/folderitem.h"
#include "platform/io/standardfolders.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>

#include <system_error>

namespace multiwaterfall {

QString saveFolder(const std::optional<std::filesystem::path>& demodDirectory)
{
    std::error_code ec;
    if (demodDirectory && !demodDirectory->empty() && std::filesystem::is_directory(*demodDirectory, ec))
        return QFile::decodeName(demodDirectory->native().c_str());
    return standardfolders::documents();
}

SaveResult saveWaterfallPng(const QImage& composed, const QString& folder)
{
    SaveResult r;
    r.path = QDir(folder).filePath(QString::fromLatin1(kWaterfallFileName));
    if (composed.isNull()) {
        r.error = QStringLiteral("there is no picture to save");
        return r;
    }
    QSaveFile file(r.path);
    if (!file.open(QIODevice::WriteOnly)) {
        r.error = file.errorString();
        return r;
    }
    if (const QString error = writePng(composed, file, kPngEncoding); !error.isEmpty()) {
        r.error = file.error() != QFileDevice::NoError ? file.errorString() : error;
        file.cancelWriting();
        return r;
    }
    if (!file.commit())
        r.error = file.errorString();
    return r;
}

QString saveFailureMessage(const SaveResult& result)
{
    return QStringLiteral("The waterfall picture could not be saved as \"") + QDir::toNativeSeparators(result.path) +
           QStringLiteral("\": ") + result.error;
}

}  // namespace multiwaterfall
