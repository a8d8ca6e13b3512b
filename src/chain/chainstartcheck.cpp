#include "chain/chainstartcheck.h"

#include "chain/chainmemberlength.h"
#include "chain/filechainclass.h"
#include "platform/io/binarystream.h"
#include "recording/recordingfileclass.h"

#include <QFile>

#include <system_error>

namespace fs = std::filesystem;

namespace {

QString nameOf(const std::optional<fs::path>& file)
{
    return file ? QFile::decodeName(QByteArray::fromStdString(file->native())) : QStringLiteral("(no file)");
}

// A file as a start finds it: the stream is set when it could be opened.
struct FoundFile {
    QString problem;  // "is missing." or "cannot be read."; empty with a stream
    std::unique_ptr<BinaryStream> stream;
};

FoundFile findFile(const std::optional<fs::path>& file)
{
    if (!file)
        return {QStringLiteral("is missing."), nullptr};
    std::error_code ec;
    const bool isFile = fs::is_regular_file(*file, ec);
    if (ec || !isFile)
        return {QStringLiteral("is missing."), nullptr};
    // Opened without waiting and measured on the same descriptor: a name
    // swapped for a pipe since the check above is refused, not waited on.
    auto stream = BinaryStream::openReadOnly(*file);
    if (!stream)
        return {QStringLiteral("cannot be read."), nullptr};
    return {QString(), std::move(stream)};
}

QString problemWith(const ChainFilesClass& m, const RecordingFileClass& r, const QString& refused)
{
    const QString lead = "The chain cannot be " + refused + ": its file \"" + nameOf(m.file) + "\" ";
    const FoundFile found = findFile(m.file);
    if (!found.stream)
        return lead + found.problem;
    const uint64_t size = found.stream->length();
    const uint64_t dataStart = m.dataStartPositon > 0 ? static_cast<uint64_t>(m.dataStartPositon) : 0;
    if (size < dataStart ||
        chainMemberSeconds(size, dataStart, r.samples_per_sec, r.bits_per_sample) != m.floatSeconds)
        return lead + "has changed since the chain was built. Select the files again.";
    return {};
}

// A single recording: its file as OpenFile found it (the stream it keeps
// was measured then). One that was never opened from its file has nothing
// to compare with: only its presence is checked.
QString problemWith(const RecordingFileClass& r, const QString& refused)
{
    const QString lead = "The recording cannot be " + refused + ": its file \"" + nameOf(r.file) + "\" ";
    const FoundFile found = findFile(r.file);
    if (!found.stream)
        return lead + found.problem;
    if (r.ReadStream && (found.stream->length() != r.ReadStream->length() ||
                         found.stream->modifiedNs() != r.ReadStream->modifiedNs()))
        return lead + "has changed since it was loaded. Choose it in the list again.";
    return {};
}

}  // namespace

QString chainStartProblem(const RecordingFileClass& chainRecording, const QString& refused)
{
    if (!chainRecording.chain)
        return {};
    for (const auto& member : chainRecording.chain->files) {
        if (!member)
            continue;
        if (QString why = problemWith(*member, chainRecording, refused); !why.isEmpty())
            return why;
    }
    return {};
}

QString recordingStartProblem(const RecordingFileClass& recording, const QString& refused)
{
    if (recording.chain)
        return chainStartProblem(recording, refused);
    if (!recording.file)
        return {};
    return problemWith(recording, refused);
}

bool hasSourceToStart(const RecordingFileClass& recording)
{
    return recording.chain ? recording.chain->mb != nullptr : recording.file.has_value();
}
