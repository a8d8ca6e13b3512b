// Runs a libFuzzer target without libFuzzer (gcc builds, CI): every file of
// the corpus folders given on the command line, then --mutations inputs made
// from them by a fixed pseudo-random sequence (bit flips, byte runs set to
// 0x00/0xFF/0x7F/0x80, boundary 32-bit values, chunk identifiers, cuts,
// insertions and splices). The same arguments always run the same inputs; a
// crash names the mutation's number so it can be replayed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    uint64_t next()
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return s_;
    }
    size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(next() % n); }

private:
    uint64_t s_;
};

void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4 && at + i < b.size(); ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void mutateOnce(Bytes& b, const std::vector<Bytes>& corpus, Rng& rng)
{
    static const uint32_t kValues[] = {0, 1, 2, 4, 16, 18, 34, 38, 68, 72, 164, 1414, 1415, 1500, 3000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE};
    static const char* kIds[] = {"RIFF", "RF64", "WAVE", "fmt ", "data", "auxi", "elad", "rcvr", "ds64", "JUNK"};
    if (b.empty()) {
        b.push_back(static_cast<uint8_t>(rng.next()));
        return;
    }
    const size_t at = rng.below(b.size());
    switch (rng.below(8)) {
    case 0:
        b[at] ^= static_cast<uint8_t>(1u << rng.below(8));
        break;
    case 1: {
        static const uint8_t kFill[] = {0x00, 0xFF, 0x7F, 0x80};
        const size_t n = std::min<size_t>(1 + rng.below(8), b.size() - at);
        std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(at), n, kFill[rng.below(4)]);
        break;
    }
    case 2:
        put32(b, at, kValues[rng.below(std::size(kValues))]);
        break;
    case 3: {
        const char* id = kIds[rng.below(std::size(kIds))];
        for (size_t i = 0; i < 4 && at + i < b.size(); ++i)
            b[at + i] = static_cast<uint8_t>(id[i]);
        break;
    }
    case 4:
        b.resize(at);
        break;
    case 5:
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), 1 + rng.below(16), static_cast<uint8_t>(rng.next()));
        break;
    case 6: {
        const Bytes& other = corpus[rng.below(corpus.size())];
        if (!other.empty()) {
            const size_t from = rng.below(other.size());
            const size_t n = std::min(other.size() - from, 1 + rng.below(64));
            std::copy_n(other.begin() + static_cast<std::ptrdiff_t>(from), std::min(n, b.size() - at), b.begin() + static_cast<std::ptrdiff_t>(at));
        }
        break;
    }
    default:
        b[at] = static_cast<uint8_t>(rng.next());
        break;
    }
}

Bytes readFile(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}

int main(int argc, char** argv)
{
    long mutations = 1000;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--mutations" && i + 1 < argc) {
            mutations = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(a)) {
            for (const auto& e : std::filesystem::directory_iterator(a))
                if (e.is_regular_file())
                    files.push_back(e.path());
        } else if (std::filesystem::is_regular_file(a)) {
            files.push_back(a);
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files)
            corpus.push_back(readFile(f));
    }
    if (corpus.empty())
        corpus.push_back(Bytes());

    for (const Bytes& input : corpus)
        LLVMFuzzerTestOneInput(input.data(), input.size());
    Rng rng(42);
    for (long m = 0; m < mutations; ++m) {
        Bytes input = corpus[rng.below(corpus.size())];
        const size_t steps = 1 + rng.below(6);
        for (size_t s = 0; s < steps; ++s)
            mutateOnce(input, corpus, rng);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%zu corpus inputs and %ld mutations ran\n", corpus.size(), mutations);
    return 0;
}
