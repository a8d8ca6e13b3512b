#include "multiwaterfall/waterfallpng.h"

#include "mainwindow/folderitem.h"
#include "platform/io/standardfolders.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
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

namespace {
// Qt's PNG quality q sets zlib level (100 - q) * 9 / 91.
int pngQualityFor(int zlibLevel)
{
    for (int q = 100; q >= 0; --q)
        if ((100 - q) * 9 / 91 >= zlibLevel)
            return q;
    return 0;
}
}  // namespace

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
    QImageWriter writer(&file, "png");
    writer.setQuality(pngQualityFor(kPngZlibLevel));
    if (!writer.write(composed)) {
        r.error = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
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
