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

// first bytes, after the data start, the spread ones, last bytes
constexpr size_t kRegions = kFingerprintSpreadRegions + 3;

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

// Reads `want` bytes at `at` whole into `buffer`; with `cachedOnly`, only
// when the page cache holds them all (false at once otherwise, or where the
// file system cannot tell).
bool readRegion(int fd, uint64_t at, size_t want, uint8_t* buffer, bool cachedOnly)
{
    size_t got = 0;
    while (got < want) {
        iovec v{buffer + got, want - got};
        const ssize_t n = ::preadv2(fd, &v, 1, static_cast<off_t>(at + got), cachedOnly ? RWF_NOWAIT : 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || (cachedOnly && static_cast<size_t>(n) < want - got))
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

}

std::optional<uint64_t> contentFingerprint(int fd, uint64_t bytes, uint64_t dataStart)
{
    const auto starts = regionStarts(bytes, dataStart);
    std::array<uint64_t, kRegions> regionHash{};
    std::array<bool, kRegions> done{};
    std::array<uint8_t, kFingerprintRegionBytes> buffer{};
    const auto take = [&](size_t k, bool cachedOnly) {
        const size_t want = static_cast<size_t>(std::min(kFingerprintRegionBytes, bytes - starts[k]));
        if (!readRegion(fd, starts[k], want, buffer.data(), cachedOnly))
            return false;
        regionHash[k] = hashBytes(buffer.data(), want);
        return done[k] = true;
    };
    // What the page cache holds first, then the rest asked for all at once,
    // so the regions out of it are read from the disk together: a member
    // out of the cache costs about one wait for the disk, not seven.
    for (size_t k = 0; k < kRegions; ++k)
        take(k, true);
    for (size_t k = 0; k < kRegions; ++k)
        if (!done[k])
            (void)::posix_fadvise(fd, static_cast<off_t>(starts[k]), static_cast<off_t>(kFingerprintRegionBytes),
                                  POSIX_FADV_WILLNEED);
    uint64_t hash = mix(kPrime3, bytes);
    for (size_t k = 0; k < kRegions; ++k) {
        if (!done[k] && !take(k, false))
            return std::nullopt;
        hash = mix(mix(hash, starts[k]), regionHash[k]);
    }
    return hash;
}

}
