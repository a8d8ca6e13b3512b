#include "chain/chainstartcheck.h"

#include "chain/chainmemberlength.h"
#include "chain/filechainclass.h"
#include "recording/recordingfileclass.h"

#include <QFile>

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

QString memberName(const ChainFilesClass& m)
{
    return m.file ? QFile::decodeName(QByteArray::fromStdString(m.file->native())) : QStringLiteral("(no file)");
}

QString problemWith(const ChainFilesClass& m, const RecordingFileClass& r)
{
    const QString lead = "The chain cannot be started: its file \"" + memberName(m) + "\" ";
    if (!m.file)
        return lead + "is missing.";
    std::error_code ec;
    const bool isFile = fs::is_regular_file(*m.file, ec);
    if (ec || !isFile)
        return lead + "is missing.";
    const uintmax_t size = fs::file_size(*m.file, ec);
    if (ec || !std::ifstream(*m.file, std::ios::binary).is_open())
        return lead + "cannot be read.";
    const uint64_t dataStart = m.dataStartPositon > 0 ? static_cast<uint64_t>(m.dataStartPositon) : 0;
    if (size < dataStart ||
        chainMemberSeconds(size, dataStart, r.samples_per_sec, r.bits_per_sample) != m.floatSeconds)
        return lead + "has changed since the chain was built. Select the files again.";
    return {};
}

}  // namespace

QString chainStartProblem(const RecordingFileClass& chainRecording)
{
    if (!chainRecording.chain)
        return {};
    for (const auto& member : chainRecording.chain->files) {
        if (!member)
            continue;
        if (QString why = problemWith(*member, chainRecording); !why.isEmpty())
            return why;
    }
    return {};
}
