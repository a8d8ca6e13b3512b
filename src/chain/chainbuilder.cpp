#include "chain/chainbuilder.h"

#include "chain/chaindescriptorblock.h"
#include "chain/chainfileidentities.h"
#include "chain/chainmemberlength.h"
#include "chain/filechainclass.h"
#include "platform/values/numbers.h"
#include "recording/headerbytes.h"
#include "recording/recordingfileclass.h"
#include "recording/samplelayout.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

namespace fs = std::filesystem;

const QString ChainBuilder::kGapMessage =
    QStringLiteral("There is too long of a gap (1 second max) or an overlap between some of the recording files.");

namespace {

using Encoding = RecordingFileClass::SampleEncoding;

// What the builder keeps of one opened file (its stream is closed again at once).
struct Candidate {
    fs::path path;
    uint64_t start = 0, end = 0, seconds = 0;  // Unix seconds, whole seconds
    uint64_t dataStart = 0, fileBytes = 0;
    uint64_t rate = 0, bits = 0, centerFreq = 0, bandwidth = 0;
    Encoding encoding = Encoding::SignedInteger;
    int64_t channels = 0;
    std::string formatName;
    SampleLayout layout;
    RecordingFileClass::HeaderSettings headerSettings;
    FileIdentity identity;
};

QString nameOf(const fs::path& p)
{
    return QFile::decodeName(QByteArray::fromStdString(p.filename().native()));
}

// The file as a recording, or nothing when it is none that can be chained:
// missing, unreadable, short, of a layout no reader knows, without a rate
// or word size (a ".ddc" file carries neither), or with its data start
// beyond its end.
std::optional<Candidate> openCandidate(const fs::path& path)
{
    RecordingFileClass r;
    r.silent = true;
    try {
        r.OpenFile(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!r.ReadStream || r.samples_per_sec == 0 || r.bits_per_sample == 0)
        return std::nullopt;
    Candidate c;
    c.path = path;
    c.fileBytes = r.ReadStream->length();
    c.dataStart = r.dataStartPositon;
    if (c.dataStart > c.fileBytes)
        return std::nullopt;
    c.start = r.startTimestamp;
    c.seconds = r.numberSeconds;
    // Formats whose header holds no end time end at start plus length.
    c.end = r.endTimestsamp >= r.startTimestamp ? r.endTimestsamp : headerbytes::saturatingAdd(r.startTimestamp, r.numberSeconds);
    c.rate = r.samples_per_sec;
    c.bits = r.bits_per_sample;
    c.centerFreq = r.CenterFreq;
    c.bandwidth = r.Bandwidth;
    c.encoding = r.sampleEncoding;
    c.channels = r.numIqChannels;
    c.formatName = r.formatName;
    c.layout = sampleLayoutOf(r);
    c.headerSettings = r.headerSettings;
    // Taken on the descriptor the header was then read through, at its open,
    // and handed to libsolkat with the block: it fingerprints the content
    // while the file still has this status, so a file put under the name or
    // written since (a recorder appending) is never taken for this one, and
    // the lead-ins merely stop before the member. Only a write in the same
    // clock tick that keeps the size would go unseen.
    c.identity = r.ReadStream->identity();
    return c;
}

QString endsBefore(const Candidate& c, const QString& why)
{
    return "The chain ends before \"" + nameOf(c.path) + "\": " + why;
}

QString differs(const Candidate& c, const QString& what, const QString& its, const QString& firsts)
{
    return endsBefore(c, "its " + what + " is " + its + ", the first file's is " + firsts + ".");
}

// Why `c` cannot follow `prevEnd` in a chain that began with `first`;
// empty when it can.
QString breakBetween(const Candidate& first, uint64_t prevEnd, const Candidate& c)
{
    // Exact in unsigned arithmetic: an overlap of years stays an overlap.
    const uint64_t apart = c.start >= prevEnd ? c.start - prevEnd : prevEnd - c.start;
    if (apart > 1)
        return ChainBuilder::kGapMessage;
    if (c.rate != first.rate)
        return differs(c, "sample rate", Str(c.rate) + " Hz", Str(first.rate) + " Hz");
    if (c.bits != first.bits)
        return differs(c, "word size", Str(c.bits) + " bits", Str(first.bits) + " bits");
    if (c.encoding != first.encoding)
        return differs(c, "sample encoding", QString::fromStdString(sampleEncodingText(c.encoding)),
                       QString::fromStdString(sampleEncodingText(first.encoding)));
    if (c.channels != first.channels)
        return differs(c, "number of I/Q channels", Str(c.channels), Str(first.channels));
    return {};
}

ChainFilesClass memberOf(const Candidate& c, const Candidate& first)
{
    ChainFilesClass m;
    m.file = c.path;
    m.startTimestamp = static_cast<int64_t>(c.start);
    m.endTimeStamp = static_cast<int64_t>(c.end);
    m.seconds = static_cast<int64_t>(c.seconds);
    m.floatSeconds = chainMemberSeconds(c.fileBytes, c.dataStart, first.rate, first.bits);
    m.dataStartPositon = static_cast<int64_t>(c.dataStart);
    m.dataBytes = c.fileBytes > c.dataStart ? c.fileBytes - c.dataStart : 0;
    m.layout = c.layout;
    m.headerSettings = c.headerSettings;
    m.identity = c.identity;
    return m;
}

// Why the block cannot describe `m` as member `index`; empty when it can.
QString blockLimit(const Candidate& c, const ChainFilesClass& m, size_t index)
{
    if (index >= chainblock::kMaxRecords)
        return endsBefore(c, "a chain holds at most 990 files.");
    if (!chainblock::pathFits(m))
        return endsBefore(c, "its path is longer than 499 bytes.");
    if (!chainblock::dataStartFits(m))
        return endsBefore(c, "its samples begin beyond the first 4 GiB of the file.");
    return {};
}

std::shared_ptr<RecordingFileClass> chainRecording(const Candidate& first, uint64_t lastEnd)
{
    auto r = std::make_shared<RecordingFileClass>();
    r->bits_per_sample = first.bits;
    r->Bandwidth = first.bandwidth;
    r->CenterFreq = first.centerFreq;
    r->samples_per_sec = first.rate;
    r->startTimestamp = first.start;
    r->endTimestsamp = lastEnd;
    r->sampleEncoding = first.encoding;
    // The loaded chain's title names the format like a single recording's.
    r->formatName = first.formatName;
    r->dt1 = PlatformDate::fromUnixTimestamp(first.start);
    r->chain = std::make_shared<FileChainClass>();
    r->chain->mb = chainblock::newBlock();
    return r;
}

}  // namespace

ChainBuilder::Result ChainBuilder::build(const std::vector<fs::path>& paths)
{
    Result out;
    std::vector<Candidate> files;
    QStringList leftOut;
    for (const fs::path& p : paths) {
        if (p.empty())
            continue;
        if (std::optional<Candidate> c = openCandidate(p))
            files.push_back(std::move(*c));
        else
            leftOut << nameOf(p);
    }
    if (files.empty()) {
        out.messages << "None of the chosen files is a recording that can be chained:\n" + leftOut.join('\n');
        return out;
    }
    if (!leftOut.isEmpty())
        out.messages << "These files are no recordings that can be chained and were left out:\n" + leftOut.join('\n');

    std::stable_sort(files.begin(), files.end(), [](const Candidate& a, const Candidate& b) { return a.start < b.start; });

    const Candidate& first = files.front();
    std::vector<ChainFilesClass> members;
    QString stop;
    uint64_t prevEnd = first.start;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i > 0)
            stop = breakBetween(first, prevEnd, files[i]);
        if (!stop.isEmpty())
            break;
        ChainFilesClass m = memberOf(files[i], first);
        stop = blockLimit(files[i], m, i);
        if (!stop.isEmpty())
            break;
        members.push_back(std::move(m));
        prevEnd = files[i].end;
    }
    if (!stop.isEmpty())
        out.messages << stop;
    if (members.empty())
        return out;

    out.recording = chainRecording(first, static_cast<uint64_t>(members.back().endTimeStamp));
    FileChainClass& chain = *out.recording->chain;
    chainblock::writeCount(*chain.mb, static_cast<uint32_t>(members.size()));
    double running = 0.0;
    for (size_t i = 0; i < members.size(); ++i) {
        chainblock::writeRecord(*chain.mb, i, members[i], running);
        out.rows.push_back(chaintexts::row(members[i]));
        running += members[i].floatSeconds;
        chain.files.push_back(std::make_shared<ChainFilesClass>(members[i]));
    }
    chainfiles::handToSolkat(chain);
    out.recording->numberSeconds = static_cast<uint64_t>(std::floor(running));
    out.labels = chaintexts::labels(*out.recording);
    return out;
}
