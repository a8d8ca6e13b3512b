#include "chain/chainstartcheck.h"

#include "chain/chainmemberlength.h"
#include "chain/filechainclass.h"
#include "dsp/startfile.h"
#include "dsp/waterfallfeeder.h"
#include "recording/recordingfileclass.h"

namespace {

QString lead(const ChainFilesClass& m, const QString& refused)
{
    return "The chain cannot be " + refused + ": its file \"" + startFileName(m.file) + "\" ";
}

uint64_t dataStartOf(const ChainFilesClass& m)
{
    return m.dataStartPositon > 0 ? static_cast<uint64_t>(m.dataStartPositon) : 0;
}

QString changeProblem(const ChainFilesClass& m, const RecordingFileClass& r, const QString& refused)
{
    const StartFile found = findStartFile(m.file);
    if (!found.problem.isEmpty())
        return lead(m, refused) + found.problem;
    const uint64_t dataStart = dataStartOf(m);
    if (found.bytes < dataStart ||
        chainMemberSeconds(found.bytes, dataStart, r.samples_per_sec, r.bits_per_sample) != m.floatSeconds)
        return lead(m, refused) + "has changed since the chain was built. Select the files again.";
    return {};
}

}  // namespace

QString chainChangeProblem(const RecordingFileClass& chainRecording, const QString& refused)
{
    if (!chainRecording.chain)
        return {};
    for (const auto& member : chainRecording.chain->files) {
        if (!member)
            continue;
        if (QString why = changeProblem(*member, chainRecording, refused); !why.isEmpty())
            return why;
    }
    return {};
}

QString chainStartProblem(const RecordingFileClass& chainRecording)
{
    if (!chainRecording.chain)
        return {};
    const uint64_t frame = dsp::complexSampleBytes(chainRecording.bits_per_sample);
    for (const auto& member : chainRecording.chain->files) {
        if (!member)
            continue;
        const StartFile found = findStartFile(member->file);
        if (!found.problem.isEmpty())
            return lead(*member, QStringLiteral("started")) + found.problem;
        // Whole samples, as libsolkat counts them: a part sample lost at the end is no loss.
        const uint64_t dataStart = dataStartOf(*member);
        const uint64_t held = found.bytes > dataStart ? found.bytes - dataStart : 0;
        if (frame != 0 && held / frame < member->dataBytes / frame)
            return lead(*member, QStringLiteral("started")) +
                   "was cut short since the chain was built. Select the files again.";
    }
    return {};
}
