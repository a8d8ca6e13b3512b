#include "common/contentfingerprint.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "common/fnv1a.h"

namespace solkat {

namespace {

// Where the regions begin: fixed by the size and the data start alone, so
// the same file gives the same places at every look.
std::array<uint64_t, kFingerprintSpreadRegions + 3> regionStarts(uint64_t bytes, uint64_t dataStart)
{
    std::array<uint64_t, kFingerprintSpreadRegions + 3> at{};
    const uint64_t last = bytes > kFingerprintRegionBytes ? bytes - kFingerprintRegionBytes : 0;
    const uint64_t from = std::min(dataStart, last);
    at[0] = 0;
    at[1] = from;
    for (uint64_t k = 0; k < kFingerprintSpreadRegions; ++k)
        at[2 + k] = from + (last - from) / (kFingerprintSpreadRegions + 1) * (k + 1);
    at[kFingerprintSpreadRegions + 2] = last;
    return at;
}

}

std::optional<uint64_t> contentFingerprint(int fd, uint64_t bytes, uint64_t dataStart)
{
    Fnv1a hash;
    hash.add(bytes);
    std::array<uint8_t, kFingerprintRegionBytes> buffer{};
    for (const uint64_t at : regionStarts(bytes, dataStart)) {
        const size_t want = static_cast<size_t>(std::min(kFingerprintRegionBytes, bytes - at));
        size_t got = 0;
        while (got < want) {
            const ssize_t n = ::pread(fd, buffer.data() + got, want - got, static_cast<off_t>(at + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return std::nullopt;
            got += static_cast<size_t>(n);
        }
        hash.add(at);
        hash.add(buffer.data(), want);
    }
    return hash.h;
}

}
