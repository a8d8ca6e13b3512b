#include "chain/chainstartcheck.h"

#include "chain/chainmemberlength.h"
#include "chain/filechainclass.h"
#include "platform/io/binarystream.h"
#include "recording/recordingfileclass.h"

#include <QFile>

#include <system_error>

namespace fs = std::filesystem;

namespace {

QString memberName(const ChainFilesClass& m)
{
    return m.file ? QFile::decodeName(QByteArray::fromStdString(m.file->native())) : QStringLiteral("(no file)");
}

QString problemWith(const ChainFilesClass& m, const RecordingFileClass& r, const QString& refused)
{
    const QString lead = "The chain cannot be " + refused + ": its file \"" + memberName(m) + "\" ";
    if (!m.file)
        return lead + "is missing.";
    std::error_code ec;
    const bool isFile = fs::is_regular_file(*m.file, ec);
    if (ec || !isFile)
        return lead + "is missing.";
    // Opened without waiting and measured on the same descriptor: a name
    // swapped for a pipe since the check above is refused, not waited on.
    const auto stream = BinaryStream::openReadOnly(*m.file);
    if (!stream)
        return lead + "cannot be read.";
    const uint64_t size = stream->length();
    const uint64_t dataStart = m.dataStartPositon > 0 ? static_cast<uint64_t>(m.dataStartPositon) : 0;
    if (size < dataStart ||
        chainMemberSeconds(size, dataStart, r.samples_per_sec, r.bits_per_sample) != m.floatSeconds)
        return lead + "has changed since the chain was built. Select the files again.";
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
