#include "dsp/startfile.h"

#include "platform/io/binarystream.h"
#include "platform/io/fileidentity.h"
#include "recording/startcheckmemo.h"

#include <QFile>

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

QString notARecording(const QString& why)
{
    return QStringLiteral("it is no longer a recording that can be read (") + why + QStringLiteral(")");
}

}  // namespace

StartFile findStartFile(const std::optional<fs::path>& file)
{
    const QString missing = QStringLiteral("is missing.");
    if (!file)
        return {missing, 0, QString()};
    std::string why;
    bool notAFile = false;
    const auto stream = BinaryStream::openReadOnly(*file, &why, &notAFile);
    if (stream)
        return {QString(), stream->length(), QString()};
    // A folder, pipe or device put under the name is there, but no recording.
    if (notAFile)
        return {QString(), 0, notARecording(QString::fromStdString("it is " + why))};
    std::error_code ec;
    const bool there = fs::exists(*file, ec);
    if (ec || !there)
        return {missing, 0, QString()};
    return {why.empty() ? QStringLiteral("cannot be read.")
                        : QStringLiteral("cannot be read (") + QString::fromLocal8Bit(why) + QStringLiteral(")."),
            0, QString()};
}

bool headerCutShort(uint64_t bytesNow, const SampleLayout& loaded)
{
    return bytesNow < std::max(loaded.dataStart, RecordingFileClass::kHeaderBlockBytes);
}

QString startHeaderChange(const fs::path& file, const SampleLayout& loaded,
                          const RecordingFileClass::HeaderSettings& settings, uint64_t bytesNow)
{
    const std::unique_ptr<RecordingFileClass> now = reopenSilently(file, settings);
    if (!now->ReadStream || !now->unreadableReason.empty()) {
        if (headerCutShort(bytesNow, loaded))
            return {};
        return notARecording(QString::fromStdString(now->unreadableReason));
    }
    SampleLayout layout = sampleLayoutOf(*now);
    // Where the stream stands after the open, as a load from the list takes
    // it; the reader's own data start for every file a chain can hold.
    layout.dataStart = now->ReadStream->position();
    return QString::fromStdString(sampleLayoutChange(loaded, layout));
}

StartRecheck recheckStartFile(const std::optional<fs::path>& file, const SampleLayout& loaded,
                              const RecordingFileClass::HeaderSettings& settings,
                              std::shared_ptr<StartCheckMemo>& memo)
{
    if (!memo)
        memo = std::make_shared<StartCheckMemo>();
    const std::optional<FileIdentity> now = file ? fileIdentity(*file) : std::nullopt;
    if (now && now->regularFile && memo->answers(*file, *now, loaded, settings))
        return {QString(), now->bytes, QString::fromStdString(memo->headerChange)};
    memo->answered = false;
    const StartFile found = findStartFile(file);
    if (!found.problem.isEmpty() || !found.change.isEmpty())
        return {found.problem, 0, found.change};
    ++memo->headerReads;
    const QString change = startHeaderChange(*file, loaded, settings, found.bytes);
    // The status taken before the file was read: a change while it was read
    // makes the next start read it again.
    if (now && now->regularFile)
        *memo = {*file, *now, loaded, settings, true, change.toStdString(), memo->headerReads};
    return {QString(), found.bytes, change};
}

QString startFileName(const std::optional<fs::path>& file)
{
    return file ? QFile::decodeName(QByteArray::fromStdString(file->native())) : QStringLiteral("(no file)");
}
