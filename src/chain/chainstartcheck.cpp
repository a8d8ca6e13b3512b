#include "chain/chainstartcheck.h"

#include "chain/chainmemberlength.h"
#include "chain/filechainclass.h"
#include "dsp/solkatcalls.h"
#include "dsp/startfile.h"
#include "dsp/waterfallfeeder.h"
#include "recording/recordingfileclass.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QString lead(const ChainFilesClass& m, const QString& refused)
{
    return "The chain cannot be " + refused + ": its file \"" + startFileName(m.file) + "\" ";
}

// What follows a member's name when libsolkat finds it is another file now.
const char* const kOtherContent = "has changed since the chain was built: its content is not what it was (another "
                                  "recording put in its place, or its samples written over). Select the files again.";

uint64_t dataStartOf(const ChainFilesClass& m)
{
    return m.dataStartPositon > 0 ? static_cast<uint64_t>(m.dataStartPositon) : 0;
}

QString changeProblem(const ChainFilesClass& m, const RecordingFileClass& r, const QString& refused)
{
    const StartFile found = findStartFile(m.file);
    if (!found.problem.isEmpty())
        return lead(m, refused) + found.problem;
    if (!found.change.isEmpty())
        return lead(m, refused) + "has changed since the chain was built: " + found.change + ". Select the files again.";
    const uint64_t dataStart = dataStartOf(m);
    if (found.bytes < dataStart ||
        chainMemberSeconds(found.bytes, dataStart, r.samples_per_sec, r.bits_per_sample) != m.floatSeconds)
        return lead(m, refused) + "has changed since the chain was built. Select the files again.";
    return {};
}

// As libsolkat bounds a run's length, so that no sum of lengths wraps.
constexpr uint64_t kMaxRunSamples = uint64_t{1} << 56;

// The complex samples libsolkat places a member at: its exact length from
// the descriptor block, at the chain's rate, in whole samples (the margin
// keeps a product rounded just below a whole count from losing it).
uint64_t samplesAsBuilt(const ChainFilesClass& m, double rate)
{
    if (!std::isfinite(m.floatSeconds) || m.floatSeconds < 0.0 || !(rate > 0.0))
        return 0;
    const double samples = m.floatSeconds * rate + 0.01;
    return samples >= static_cast<double>(kMaxRunSamples) ? kMaxRunSamples : static_cast<uint64_t>(samples);
}

// A second's first sample, as libsolkat counts it.
uint64_t sampleAt(int64_t second, double rate)
{
    if (second <= 0)
        return 0;
    const double s = static_cast<double>(second) * rate;
    return s >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(s);
}

struct MemberSpan {
    const ChainFilesClass* member;
    int64_t record;    // its record in the descriptor block
    uint64_t first;    // its first sample in the chain
    uint64_t samples;  // as built
};

struct SampleRange {
    uint64_t begin = 0, end = 0;  // [begin, end) of the chain's samples
};

// The chain samples of seconds [startSecond, endSecond), held to the
// chain's length. An empty span reads nothing.
SampleRange spanRange(int64_t startSecond, int64_t endSecond, double rate, uint64_t length)
{
    const uint64_t first = std::min(sampleAt(startSecond, rate), length);
    const uint64_t end = std::max(first, std::min(sampleAt(endSecond, rate), length));
    return end == first ? SampleRange{} : SampleRange{first, end};
}

// Why `m` cannot give its first `samplesRead` samples as built; empty when it
// can. `otherContent`: libsolkat finds another file's bytes in its place,
// which is told before any length (another recording copied over it in
// place is shorter or longer, not cut or grown).
QString memberStartProblem(const ChainFilesClass& m, uint64_t samplesRead, uint64_t frame, bool otherContent)
{
    const QString started = QStringLiteral("started");
    const StartRecheck found = recheckStartFile(m.file, m.layout, m.headerSettings, m.startCheckMemo);
    if (!found.problem.isEmpty())
        return lead(m, started) + found.problem;
    const uint64_t dataStart = dataStartOf(m);
    const uint64_t held = found.bytes > dataStart ? found.bytes - dataStart : 0;
    if (!found.headerChange.isEmpty())
        return lead(m, started) + "has changed since the chain was built: " + found.headerChange +
               ". Select the files again.";
    if (otherContent)
        return lead(m, started) + kOtherContent;
    // Whole samples, as libsolkat reads them: a part sample lost at the end is no loss.
    if (frame != 0 && held / frame < samplesRead)
        return lead(m, started) + "was cut short since the chain was built. Select the files again.";
    return {};
}

// The record of the first of `members` that libsolkat, which reads the
// span, finds is no longer the file the chain was built from (its size and
// a fingerprint of its content, where its status changed); -1 when none.
int64_t firstChangedRecord(const FileChainClass& chain, const std::vector<const MemberSpan*>& members)
{
    if (!chain.mb || members.empty())
        return -1;
    return dsp::GetChangedChainFile(chain.mb->data(), members.front()->record, members.back()->record + 1);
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

QString chainStartProblem(const RecordingFileClass& chainRecording, int64_t startSecond, int64_t endSecond)
{
    if (!chainRecording.chain)
        return {};
    const uint64_t frame = dsp::complexSampleBytes(chainRecording.bits_per_sample);
    const double rate = static_cast<double>(chainRecording.samples_per_sec);
    const auto& files = chainRecording.chain->files;
    std::vector<MemberSpan> members;
    uint64_t length = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!files[i])
            continue;
        const uint64_t samples = std::min(samplesAsBuilt(*files[i], rate), kMaxRunSamples - length);
        members.push_back({files[i].get(), static_cast<int64_t>(i), length, samples});
        length += samples;
    }
    const SampleRange read = spanRange(startSecond, endSecond, rate, length);
    std::vector<const MemberSpan*> spanned;
    for (const MemberSpan& m : members)
        if (m.first < read.end && read.begin < m.first + m.samples)
            spanned.push_back(&m);
    const int64_t changed = firstChangedRecord(*chainRecording.chain, spanned);
    for (const MemberSpan* m : spanned)
        if (QString why = memberStartProblem(*m->member, std::min(read.end, m->first + m->samples) - m->first, frame,
                                             m->record == changed);
            !why.isEmpty())
            return why;
    return {};
}

QString chainReadFailureProblem(const FileChainClass* chain, const std::string& path)
{
    if (!chain || !chain->mb)
        return {};
    for (size_t i = 0; i < chain->files.size(); ++i) {
        const ChainFilesClass* m = chain->files[i].get();
        if (!m || !m->file || m->file->native() != path)
            continue;
        const StartFile found = findStartFile(m->file);
        const auto record = static_cast<int64_t>(i);
        if (!found.problem.isEmpty() || !found.change.isEmpty() ||
            dsp::GetChangedChainFile(chain->mb->data(), record, record + 1) != record)
            return {};
        return "Playback stopped: the file \"" + startFileName(m->file) + "\" " + kOtherContent;
    }
    return {};
}
