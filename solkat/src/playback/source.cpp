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
}

struct solkat_source_s {
    struct Member {
        int fd = -1;
        uint64_t dataStart = 0;
        uint64_t first = 0; // index of its first sample in the run
        uint64_t count = 0; // its samples
    };
    std::vector<Member> members;
    SampleWord word = SampleWord::Invalid;
    size_t sampleBytes = 0;
    uint64_t length = 0;
    uint64_t pos = 0;
    bool failed = false;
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
    for (const SourceFile& f : files) {
        std::string whyNot;
        const int fd = openRegularFile(f.path, whyNot);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            logLine("Playback: cannot open \"" + f.path + "\": " + whyNot);
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        const uint64_t size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
        solkat_source_s::Member m;
        m.fd = fd;
        m.dataStart = f.dataStart;
        m.first = q->length;
        m.count = f.dataStart < size ? (size - f.dataStart) / bytes : 0;
        q->length += m.count;
        q->members.push_back(m);
    }
    if (q->members.empty()) {
        why = files.empty() ? "no recording given" : "cannot open \"" + files.front().path + "\"";
        solkat_source_destroy(q);
        return nullptr;
    }
    return q;
}

void solkat_source_destroy(solkat_source q)
{
    if (!q)
        return;
    for (auto& m : q->members)
        if (m.fd >= 0)
            ::close(m.fd);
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

size_t solkat_source_read_words(solkat_source q, size_t n, const uint8_t** words)
{
    if (!q)
        return 0;
    size_t done = 0;
    n = std::min(n, kMaxRead);
    while (done < n && q->pos < q->length) {
        auto it = std::upper_bound(q->members.begin(), q->members.end(), q->pos,
                                   [](uint64_t p, const solkat_source_s::Member& m) { return p < m.first; });
        const auto& m = *(it - 1);
        const uint64_t within = q->pos - m.first;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(n - done, m.count - within));
        const off_t at = static_cast<off_t>(m.dataStart + within * q->sampleBytes);
        uint8_t* to = q->raw.data() + done * q->sampleBytes;
        const ssize_t got = ::pread(m.fd, to, want * q->sampleBytes, at);
        size_t samples = got > 0 ? static_cast<size_t>(got) / q->sampleBytes : 0;
        if (samples == 0) {
            // The file shrank under us: treat the rest of this member as silence.
            samples = want;
            q->failed = true;
            std::fill(to, to + want * q->sampleBytes, q->word == SampleWord::U8 ? 128 : 0);
        }
        done += samples;
        q->pos += samples;
    }
    *words = q->raw.data();
    return done;
}

SampleWord solkat_source_word(solkat_source q)
{
    return q ? q->word : SampleWord::Invalid;
}

bool solkat_source_failed(solkat_source q)
{
    return q && q->failed;
}

}
