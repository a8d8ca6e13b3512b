#include "batch/batchsetupfile.h"

#include "platform/io/binarystream.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <filesystem>

namespace {

QString decodeText(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

// "2 lines of "name" were skipped: <rule>. Skipped: lines 3, 7."; "" for none.
QString linesMessage(const std::vector<int64_t>& lines, const QString& name, const QString& rule)
{
    if (lines.empty())
        return {};
    QStringList numbers;
    for (int64_t n : lines)
        numbers << QString::number(n);
    const QString count = lines.size() == 1 ? QStringLiteral("1 line of \"%1\" was skipped")
                                            : QStringLiteral("%1 lines of \"%2\" were skipped").arg(lines.size());
    return count.arg(name) + QStringLiteral(": ") + rule + QStringLiteral(". ")
        + (lines.size() == 1 ? QStringLiteral("Skipped: line %1.") : QStringLiteral("Skipped: lines %1."))
              .arg(numbers.join(QStringLiteral(", ")));
}

// A NUL would make the file read back as binary data, refused whole.
QString cellForFile(QString cell)
{
    for (QChar& c : cell)
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'\0')
            c = u' ';
    return cell;
}

}

BatchSetupFile::ReadResult BatchSetupFile::parse(const QByteArray& bytes, const QString& name)
{
    ReadResult r;
    if (bytes.size() > kMaxBytes) {
        r.error = QStringLiteral("\"%1\" is larger than 4 MB, which no setup file is. Nothing was loaded.").arg(name);
        return r;
    }
    if (bytes.contains('\0')) {
        r.error = QStringLiteral("\"%1\" is not a setup file (it holds binary data). Nothing was loaded.").arg(name);
        return r;
    }
    QString text = decodeText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the ending of the last line starts no line of its own
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        if (fields.size() == 4)
            r.entries.push_back({fields[0], fields[1], fields[2], fields[3]});
        else if (!lines[i].isEmpty())
            r.skippedLines.push_back(static_cast<int64_t>(i) + 1);
    }
    r.ok = true;
    return r;
}

BatchSetupFile::ReadResult BatchSetupFile::read(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    ReadResult r;
    // Never waits: a named pipe chosen as the setup file is refused at once.
    std::string why;
    bool notAFile = false;
    const auto stream =
        BinaryStream::openReadOnly(std::filesystem::path(QFile::encodeName(path).toStdString()), &why, &notAFile);
    if (!stream) {
        r.error = QStringLiteral("\"%1\" could not be opened: %2")
                      .arg(name, QString::fromStdString(notAFile ? "it is " + why : why));
        return r;
    }
    // One byte past the limit tells an over-size file without reading it all.
    const uint64_t wanted = std::min<uint64_t>(stream->length(), kMaxBytes + 1);
    const std::vector<uint8_t> bytes = stream->read(kMaxBytes + 1);
    if (bytes.size() < wanted) {
        r.error = QStringLiteral("\"%1\" could not be read: it ended before its length").arg(name);
        return r;
    }
    return parse(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())), name);
}

QByteArray BatchSetupFile::encode(const std::vector<Entry>& entries)
{
    QByteArray out;
    for (const Entry& e : entries) {
        for (size_t i = 0; i < e.size(); ++i) {
            out += cellForFile(e[i]).toUtf8();
            out += i + 1 < e.size() ? '\t' : '\n';
        }
    }
    return out;
}

QString BatchSetupFile::write(const QString& path, const std::vector<Entry>& entries)
{
    const QString name = QFileInfo(path).fileName();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("\"%1\" could not be saved: %2").arg(name, f.errorString());
    const QByteArray bytes = encode(entries);
    if (f.write(bytes) != bytes.size() || !f.commit())
        return QStringLiteral("\"%1\" could not be saved: %2").arg(name, f.errorString());
    return {};
}

QString BatchSetupFile::skippedMessage(const std::vector<int64_t>& lines, const QString& name)
{
    return linesMessage(lines, name,
                        QStringLiteral("a line must hold four fields separated by tabs (low kHz, high kHz, mode, PBT kHz)"));
}
