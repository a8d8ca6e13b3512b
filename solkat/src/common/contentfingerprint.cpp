#include "common/contentfingerprint.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace solkat {

namespace {

constexpr size_t kRegions = kFingerprintRegions;

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;

uint64_t rotl(uint64_t x, int r)
{
    return (x << r) | (x >> (64 - r));
}

// One word into a running value: a bijection of the value for each word,
// so a value that differs stays different, and a multiply, a rotation and
// a multiply, which spread each bit of the word over much of the value.
uint64_t mix(uint64_t value, uint64_t word)
{
    return rotl(value + word * kPrime2, 31) * kPrime1;
}

// n <= 8 bytes as a word, zero-padded
uint64_t load(const uint8_t* p, size_t n)
{
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    return w;
}

// n bytes, word by word in four lanes that each take every fourth word, so
// one word's multiplies never wait for the last's (a byte loop would add
// some 30 ms to the build of a chain of 990 members); the last n % 32 bytes
// zero-padded into words, then n itself. Any one changed word changes the
// result.
uint64_t hashBytes(const uint8_t* p, size_t n)
{
    std::array<uint64_t, 4> lane{kPrime1, kPrime2, kPrime3, 0};
    size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (size_t k = 0; k < 4; ++k)
            lane[k] = mix(lane[k], load(p + i + 8 * k, 8));
    uint64_t h = rotl(lane[0], 1) + rotl(lane[1], 7) + rotl(lane[2], 12) + rotl(lane[3], 18);
    for (; i < n; i += 8)
        h = mix(h, load(p + i, std::min<size_t>(8, n - i)));
    return mix(h, n);
}

// Where the regions begin: fixed by the size and the data start alone, so
// the same file gives the same places at every look.
std::array<uint64_t, kRegions> regionStarts(uint64_t bytes, uint64_t dataStart)
{
    std::array<uint64_t, kRegions> at{};
    const uint64_t last = bytes > kFingerprintRegionBytes ? bytes - kFingerprintRegionBytes : 0;
    const uint64_t from = std::min(dataStart, last);
    at[0] = 0;
    at[1] = from;
    for (uint64_t k = 0; k < kFingerprintSpreadRegions; ++k)
        at[2 + k] = from + (last - from) / (kFingerprintSpreadRegions + 1) * (k + 1);
    at[kFingerprintSpreadRegions + 2] = last;
    return at;
}

// A region's bytes as read so far.
struct Region {
    uint64_t at = 0;
    size_t want = 0, got = 0;
    std::array<uint8_t, kFingerprintRegionBytes> bytes{};
};

// Reads on into `r` until it is whole; with `cachedOnly`, only as far as
// the page cache holds it (or not at all where the file system cannot
// tell), so no byte is read twice. False on a read error or at the file's
// end.
bool readOn(int fd, Region& r, bool cachedOnly)
{
    while (r.got < r.want) {
        iovec v{r.bytes.data() + r.got, r.want - r.got};
        const ssize_t n = ::preadv2(fd, &v, 1, static_cast<off_t>(r.at + r.got), cachedOnly ? RWF_NOWAIT : 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        r.got += static_cast<size_t>(n);
    }
    return true;
}

// The regions of a file `bytes` long that `wanted` picks, read from fd:
// what the page cache holds first, then the rest asked for all at once, so
// the regions out of it are read from the disk together: a member out of
// the cache costs about one wait for the disk, not seven.
template <typename Pick>
std::optional<ContentFingerprint> look(int fd, uint64_t bytes, uint64_t dataStart, Pick wanted)
{
    const auto starts = regionStarts(bytes, dataStart);
    std::array<Region, kRegions> regions;
    for (size_t k = 0; k < kRegions; ++k) {
        Region& r = regions[k];
        r.at = starts[k];
        r.want = static_cast<size_t>(std::min(kFingerprintRegionBytes, bytes - r.at));
        if (wanted(k, r) && !readOn(fd, r, true))
            (void)::posix_fadvise(fd, static_cast<off_t>(r.at + r.got), static_cast<off_t>(r.want - r.got),
                                  POSIX_FADV_WILLNEED);
    }
    ContentFingerprint print;
    for (size_t k = 0; k < kRegions; ++k) {
        Region& r = regions[k];
        if (!wanted(k, r))
            continue;
        if (!readOn(fd, r, false))
            return std::nullopt;
        print.regions[k] = mix(mix(kPrime3, r.at), hashBytes(r.bytes.data(), r.want));
    }
    return print;
}

}

std::optional<ContentFingerprint> contentFingerprint(int fd, uint64_t bytes, uint64_t dataStart)
{
    return look(fd, bytes, dataStart, [](size_t, const Region&) { return true; });
}

std::optional<ContentFingerprint> samplesFingerprint(int fd, uint64_t bytes, uint64_t dataStart, uint64_t within)
{
    return look(fd, bytes, dataStart, [&](size_t k, const Region& r) {
        return k > 0 && r.at >= dataStart && r.want <= within && r.at <= within - r.want;
    });
}

RegionsHeld builtRegionsHeld(const ContentFingerprint& now, const ContentFingerprint& built)
{
    bool compared = false;
    for (size_t k = 0; k < kRegions; ++k) {
        if (!now.regions[k])
            continue;
        if (now.regions[k] != built.regions[k])
            return RegionsHeld::Differ;
        compared = true;
    }
    return compared ? RegionsHeld::Hold : RegionsHeld::NoneCompared;
}

}
