#include "playback/source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "common/log.h"
#include "common/regularfile.h"
#include "playback/testhooks.h"

namespace solkat {

namespace {
constexpr size_t kMaxRead = 1 << 16; // complex samples per read
constexpr size_t kNone = SIZE_MAX;
// Bound of a run's length in samples, so lengths given by a chain block can
// never wrap the sum (nor a byte offset computed from it).
constexpr uint64_t kMaxMemberSamples = uint64_t(1) << 56;
// The longest a read that comes up short waits for its file to settle, and
// how often it looks at the file's size meanwhile.
constexpr double kSettleSeconds = 0.5;
constexpr auto kSettlePoll = std::chrono::milliseconds(10);

// The file's size, or false (and why) when it cannot be opened for reading;
// a pipe or a device is refused at once, never waited on.
bool openableSize(const std::string& path, uint64_t& size, std::string& why)
{
    const int fd = openRegularFile(path, why);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0;
    ::close(fd);
    size = ok && st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    return ok;
}
}

struct solkat_source_s {
    struct Member {
        std::string path;
        uint64_t dataStart = 0;
        uint64_t first = 0; // index of its first sample in the run
        uint64_t count = 0; // its samples
        uint64_t held = 0;  // of them, from its first, that its file held when the run started
        std::optional<BuiltFile> built; // its file as the chain was built
        std::optional<AsBuiltLook> look; // the last look at its file (asBuiltAt, asBuiltOpen)
    };
    std::vector<Member> members;
    SampleWord word = SampleWord::Invalid;
    size_t sampleBytes = 0;
    uint64_t length = 0;
    uint64_t pos = 0;
    uint64_t spanFirst = 0, spanEnd = 0; // of the span a run delivers
    // Only the member being read is open: a chain of hundreds of files
    // holds one descriptor, not one per member.
    int fd = -1;
    size_t fdMember = kNone;
    size_t failedMember = kNone;
    bool failedChanged = false; // that member is no longer the file the chain was built from
    std::vector<uint8_t> raw;
    SettleWait keepWaiting; // may cut a short read's wait for its file to settle
};

solkat_source solkat_source_create(const std::vector<SourceFile>& files, SampleWord word, std::string& why)
{
    const size_t bytes = complexSampleBytes(word);
    if (bytes == 0) {
        why = "unsupported bits per sample";
        return nullptr;
    }
    auto* q = new solkat_source_s;
    q->word = word;
    q->sampleBytes = bytes;
    q->raw.resize(kMaxRead * bytes);
    bool anyOpened = false;
    for (const SourceFile& f : files) {
        uint64_t size = 0;
        std::string whyNot;
        const bool opened = openableSize(f.path, size, whyNot);
        if (!opened)
            logLine("Playback: cannot open \"" + f.path + "\": " + whyNot);
        if (!opened && !f.samples)
            continue;
        anyOpened = anyOpened || opened;
        solkat_source_s::Member m;
        m.path = f.path;
        m.dataStart = f.dataStart;
        m.built = f.built;
        m.first = q->length;
        const uint64_t room = q->length < kMaxMemberSamples ? kMaxMemberSamples - q->length : 0;
        m.count = std::min(room, f.samples ? *f.samples : (f.dataStart < size ? (size - f.dataStart) / bytes : 0));
        m.held = opened && f.dataStart <= size ? std::min(m.count, (size - f.dataStart) / bytes) : 0;
        q->length += m.count;
        q->members.push_back(std::move(m));
    }
    if (!anyOpened) {
        why = files.empty() ? "no recording given" : "cannot open \"" + files.front().path + "\"";
        solkat_source_destroy(q);
        return nullptr;
    }
    return q;
}

void solkat_source_set_settle_wait(solkat_source q, SettleWait keepWaiting)
{
    if (q)
        q->keepWaiting = std::move(keepWaiting);
}

void solkat_source_close_files(solkat_source q)
{
    if (!q || q->fd < 0)
        return;
    ::close(q->fd);
    q->fd = -1;
    q->fdMember = kNone;
}

void solkat_source_destroy(solkat_source q)
{
    solkat_source_close_files(q);
    delete q;
}

uint64_t solkat_source_length(solkat_source q)
{
    return q ? q->length : 0;
}

void solkat_source_seek(solkat_source q, uint64_t pos)
{
    if (q)
        q->pos = std::min(pos, q->length);
}

uint64_t solkat_source_position(solkat_source q)
{
    return q ? q->pos : 0;
}

namespace {

// The index of the member holding sample s (s < the source's length).
size_t memberAt(solkat_source q, uint64_t s)
{
    auto it = std::upper_bound(q->members.begin(), q->members.end(), s,
                               [](uint64_t p, const solkat_source_s::Member& m) { return p < m.first; });
    return static_cast<size_t>(it - q->members.begin()) - 1;
}

// Makes member i the open one; false when it can no longer be opened.
bool openMember(solkat_source q, size_t i)
{
    if (q->fdMember == i)
        return true;
    solkat_source_close_files(q);
    std::string why;
    const int fd = openRegularFile(q->members[i].path, why);
    if (fd < 0)
        return false;
    q->fd = fd;
    q->fdMember = i;
    return true;
}

// Member i's file, open, against its file as built: one fstat while it
// keeps a status already judged, else its size and fingerprint again (a
// recording still being written moves it all the time). On the descriptor
// the reads use, so a file put under the name after the look is never
// read. Same when its file as built is not known.
AsBuilt judgeOpen(solkat_source q, size_t i)
{
    auto& m = q->members[i];
    return m.built ? asBuiltOpen(q->fd, *m.built, m.look) : AsBuilt::Same;
}

// Reads `bytes` of member i at byte `at` into `to`, judged before the read
// and again after it (every read looks, not only an open: every start and
// seek opens afresh, and a file written over while it plays is seen at the
// next read after the write, or at the read it moved under). A file that
// grew or was cut in place is read as built, where it holds the samples.
// Returns the bytes read; 0 when none may be given: `changed` set when the
// file is no longer the one the chain was built from (the block read while
// it moved is dropped), else unreadable, or too short to hold a compared
// region (AsBuilt::Short: maybe cut to nothing by a copy over it).
size_t readJudged(solkat_source q, size_t i, uint8_t* to, size_t bytes, off_t at, bool& changed)
{
    if (!openMember(q, i))
        return 0;
    AsBuilt before = judgeOpen(q, i);
    if (before == AsBuilt::Short)
        return 0;
    ssize_t got = -1;
    if (before != AsBuilt::Changed) {
        testing::noteReadStep(testing::ReadStep::Judged, q->pos);
        got = ::pread(q->fd, to, bytes, at);
        // the status again: one fstat, or the content judged anew where it moved during the read
        before = got > 0 ? judgeOpen(q, i) : before;
    }
    if (before == AsBuilt::Changed) {
        solkat_source_close_files(q);
        changed = true;
        return 0;
    }
    return got > 0 && before != AsBuilt::Short ? static_cast<size_t>(got) : 0;
}

// Whether the file open as member i is still the one under its name.
bool stillInPlace(solkat_source q, size_t i)
{
    struct stat held {}, named {};
    return q->fdMember == i && ::fstat(q->fd, &held) == 0 && ::stat(q->members[i].path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// After a read of member i came up short on its file still in place: waits
// until the file holds `need` bytes, or kSettleSeconds have passed,
// or q->keepWaiting says no more, looking at its size every kSettlePoll. A
// copy over a file (`cp`, a recorder starting over) cuts it to nothing
// first and writes its bytes back within moments: the read then judges the
// file as it has settled, not the moment between. True when it waited, so
// the read is worth doing again.
bool awaitSettled(solkat_source q, size_t i, uint64_t need)
{
    if (!stillInPlace(q, i))
        return false;
    const auto from = std::chrono::steady_clock::now();
    for (;;) {
        struct stat st {};
        if (::fstat(q->fd, &st) != 0)
            return false;
        if (static_cast<uint64_t>(st.st_size) >= need)
            return true;
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        if (waited >= kSettleSeconds || (q->keepWaiting && !q->keepWaiting()))
            return true;
        testing::noteReadStep(testing::ReadStep::Settling, q->pos);
        std::this_thread::sleep_for(kSettlePoll);
    }
}

}

size_t solkat_source_read_words(solkat_source q, size_t n, const uint8_t** words)
{
    if (!q)
        return 0;
    size_t done = 0;
    n = std::min(n, kMaxRead);
    while (done < n && q->pos < q->length && q->failedMember == kNone) {
        const size_t i = memberAt(q, q->pos);
        const auto& m = q->members[i];
        const uint64_t within = q->pos - m.first;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(n - done, m.count - within));
        const off_t at = static_cast<off_t>(m.dataStart + within * q->sampleBytes);
        uint8_t* to = q->raw.data() + done * q->sampleBytes;
        bool changed = false;
        size_t got = readJudged(q, i, to, want * q->sampleBytes, at, changed);
        // settled: it holds this read's first sample and, as built known, all it held then
        const uint64_t need = std::max<uint64_t>(static_cast<uint64_t>(at) + q->sampleBytes,
                                                 m.built ? m.built->status.bytes : 0);
        if (got < q->sampleBytes && !changed && awaitSettled(q, i, need))
            got = readJudged(q, i, to, want * q->sampleBytes, at, changed);
        const size_t samples = got / q->sampleBytes;
        if (samples == 0) {
            // Gone, shrunk, unreadable or another file since the chain was
            // built, also after the wait: the run ends here.
            q->failedMember = i;
            q->failedChanged = changed;
            logLine("Playback: \"" + m.path + "\" " + solkat_source_failure_cause(q));
            break;
        }
        done += samples;
        q->pos += samples;
    }
    *words = q->raw.data();
    return done;
}

namespace {

// Whether the run may read member m now, as far as its file as built is
// known, taken at each use, since a run may seek minutes after its start: a
// member of the span when it holds the built file's bytes (one that grew is
// read as built, so later members keep their place; one cut in place, where
// it still holds them); any other only when it is still the very file.
bool mayRead(solkat_source q, solkat_source_s::Member& m)
{
    if (!m.built)
        return true;
    const bool spans = m.first < q->spanEnd && q->spanFirst < m.first + m.count;
    const AsBuilt now = asBuiltAt(m.path, *m.built, m.look);
    return now == AsBuilt::Same || (spans && (now == AsBuilt::Cut || now == AsBuilt::Grown));
}

}

void solkat_source_set_span(solkat_source q, uint64_t first, uint64_t end)
{
    if (!q)
        return;
    q->spanFirst = std::min(first, q->length);
    q->spanEnd = std::clamp(end, q->spanFirst, q->length);
    // the next read opens its member again, and so looks at its file
    solkat_source_close_files(q);
}

uint64_t solkat_source_lead_from(solkat_source q, uint64_t first, uint64_t earliest)
{
    if (!q)
        return first;
    first = std::min(first, q->length);
    const uint64_t low = std::min(earliest, first);
    uint64_t s = first;
    while (s > low) {
        auto& m = q->members[memberAt(q, s - 1)];
        // [m.first, s) is what the lead-in would read of it
        if (m.first + m.held < s || !mayRead(q, m))
            break;
        s = std::max(low, m.first);
    }
    return s;
}

uint64_t solkat_source_read_to(solkat_source q, uint64_t from, uint64_t limit)
{
    if (!q)
        return from;
    const uint64_t high = std::max(from, std::min(limit, q->length));
    uint64_t s = std::min(from, high);
    while (s < high) {
        auto& m = q->members[memberAt(q, s)];
        if (m.first + m.held <= s || !mayRead(q, m))
            break;
        s = std::min(high, m.first + m.held);
        // a member cut short ends what may be read
        if (m.held < m.count)
            break;
    }
    return s;
}

SampleWord solkat_source_word(solkat_source q)
{
    return q ? q->word : SampleWord::Invalid;
}

bool solkat_source_failed(solkat_source q)
{
    return q && q->failedMember != kNone;
}

std::string solkat_source_failed_path(solkat_source q)
{
    return solkat_source_failed(q) ? q->members[q->failedMember].path : std::string();
}

std::string solkat_source_failure_cause(solkat_source q)
{
    if (!solkat_source_failed(q))
        return std::string();
    return q->failedChanged ? "changed since the chain was built" : "could not be read";
}

}
