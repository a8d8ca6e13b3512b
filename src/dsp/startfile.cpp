#include "dsp/startfile.h"

#include "platform/io/binarystream.h"

#include <QFile>

#include <system_error>

namespace fs = std::filesystem;

StartFile findStartFile(const std::optional<fs::path>& file)
{
    const QString missing = QStringLiteral("is missing.");
    if (!file)
        return {missing, 0};
    std::error_code ec;
    const bool isFile = fs::is_regular_file(*file, ec);
    if (ec || !isFile)
        return {missing, 0};
    std::string why;
    const auto stream = BinaryStream::openReadOnly(*file, &why);
    if (!stream)
        return {why.empty() ? QStringLiteral("cannot be read.")
                            : QStringLiteral("cannot be read (") + QString::fromLocal8Bit(why) + QStringLiteral(")."),
                0};
    return {QString(), stream->length()};
}

QString startFileName(const std::optional<fs::path>& file)
{
    return file ? QFile::decodeName(QByteArray::fromStdString(file->native())) : QStringLiteral("(no file)");
}
