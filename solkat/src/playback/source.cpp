#include "playback/source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "common/log.h"
#include "common/regularfile.h"

namespace solkat {

namespace {
constexpr size_t kMaxRead = 1 << 16; // complex samples per read
constexpr size_t kNone = SIZE_MAX;
// Bound of a run's length in samples, so lengths given by a chain block can
// never wrap the sum (nor a byte offset computed from it).
constexpr uint64_t kMaxMemberSamples = uint64_t(1) << 56;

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

// Makes member i the open one and judges its file; false when it can no
// longer be opened, or (`changed` set) when the file is no longer the one
// the chain was built from. Judged on the descriptor the reads then use, so
// a file put under the name after the look is never read; a file that grew
// or was cut in place is read as built, where it holds the samples. Every
// read looks, not only an open (every start and seek opens afresh): a file
// written over while it plays is seen at the next read after the write.
// The look is one fstat while the file keeps its status; where it moved
// (a recording still being written moves it all the time), its size and
// fingerprint are read again.
bool openMember(solkat_source q, size_t i, bool& changed)
{
    auto& m = q->members[i];
    if (q->fdMember != i) {
        solkat_source_close_files(q);
        std::string why;
        const int fd = openRegularFile(m.path, why);
        if (fd < 0)
            return false;
        q->fd = fd;
        q->fdMember = i;
    }
    if (m.built && asBuiltOpen(q->fd, *m.built, m.look) == AsBuilt::Changed) {
        solkat_source_close_files(q);
        changed = true;
        return false;
    }
    return true;
}

// Whether member i's file, open and read short, is another file now: a
// file written over in place is first cut to nothing, and a read that meets
// that moment is told as the change it is, not as a file that could not be
// read.
bool changedSinceOpen(solkat_source q, size_t i)
{
    auto& m = q->members[i];
    return q->fdMember == i && m.built && asBuiltOpen(q->fd, *m.built, m.look) == AsBuilt::Changed;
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
        const ssize_t got = openMember(q, i, changed) ? ::pread(q->fd, to, want * q->sampleBytes, at) : -1;
        const size_t samples = got > 0 ? static_cast<size_t>(got) / q->sampleBytes : 0;
        if (samples == 0) {
            // Gone, shrunk, unreadable or another file since the chain was
            // built: the run ends here.
            q->failedMember = i;
            q->failedChanged = changed || changedSinceOpen(q, i);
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
    return now == AsBuilt::Same || (spans && now != AsBuilt::Changed);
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
