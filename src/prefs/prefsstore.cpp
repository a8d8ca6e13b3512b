#include "prefs/prefsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/io/binarystream.h"
#include "prefs/format/prefsencoder.h"

#include <filesystem>

namespace {
QString prefsFileIn(const QString& folder)
{
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(prefs::kFileName));
}
}

QString PrefsStore::fileToRead() const
{
    // The working folder wins whenever it has the file, even one that cannot be opened.
    for (const QString& candidate : {prefsFileIn(workingFolder_), prefsFileIn(preferencesFolder_)}) {
        if (!candidate.isEmpty() && QFileInfo(candidate).exists())
            return candidate;
    }
    return {};
}

QString PrefsStore::fileToWrite() const
{
    return prefsFileIn(preferencesFolder_);
}

PrefsReadResult PrefsStore::read(FolderReference::FolderCheck check) const
{
    const QString path = fileToRead();
    // Only a regular file is opened, and never by a waiting open: a pipe
    // would hold the start-up until something wrote to it.
    const auto stream =
        path.isEmpty() ? nullptr : BinaryStream::openReadOnly(std::filesystem::path(QFile::encodeName(path).toStdString()));
    if (!stream)
        return PrefsDecoder::decode(nullptr, 0, check);
    const std::vector<uint8_t> bytes = stream->read(kReadLimit);
    return PrefsDecoder::decode(bytes.data(), bytes.size(), check);
}

bool PrefsStore::write(const PrefsData& data, FolderReference::FolderCheck check) const
{
    const QString path = fileToWrite();
    if (path.isEmpty() || !QDir().mkpath(preferencesFolder_))
        return false;
    const std::vector<uint8_t> bytes = PrefsEncoder::encode(data, check);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        file.cancelWriting();
        return false;
    }
    // commit() flushes the file to disk before renaming it over the old one.
    return file.commit();
}
