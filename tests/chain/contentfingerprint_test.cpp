// A member's content fingerprint, as libsolkat takes it when a chain is
// built and takes it again when the member's status changed: the same bytes
// give the same value whether the member's pages are in the page cache or
// must come from the disk (what the cache lacks is read after it), and a
// byte changed inside one of the nine regions changes it, while one between
// them does not (the fingerprint covers only its regions and the size). A
// file whose size moved is held against it by the sample regions that lie
// inside both lengths: a file cut or grown in place, its header's sizes
// rewritten, holds them; another recording's bytes in their place do not;
// a file cut to less than a region of samples (to nothing, as a copy over
// it first does) has none to compare, which is no match.
#include "common/contentfingerprint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kRegion = solkat::kFingerprintRegionBytes;

// Bytes of noise, written whole, at `path`: its descriptor, read-write.
int writeNoise(const std::string& path, uint64_t bytes)
{
    std::vector<uint8_t> data(bytes);
    std::mt19937 noise(11);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(noise());
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0) << path;
    EXPECT_EQ(::pwrite(fd, data.data(), data.size(), 0), static_cast<ssize_t>(data.size()));
    return fd;
}

// The fingerprint with the file's pages dropped from the page cache first
// (written back, so none stays dirty), as a member read after a reboot.
std::optional<solkat::ContentFingerprint> fingerprintOutOfCache(int fd, uint64_t bytes, uint64_t dataStart)
{
    EXPECT_EQ(::fdatasync(fd), 0);
    EXPECT_EQ(::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED), 0);
    return solkat::contentFingerprint(fd, bytes, dataStart);
}

struct Case {
    const char* name;
    uint64_t bytes;
    uint64_t dataStart;
    uint64_t changedByte;  // flipped after the first look
    bool seen;             // whether the fingerprint must change
};

// The first spread region begins a seventh of the way from the data start
// to the last region.
constexpr uint64_t kSize = 1 << 20;
constexpr uint64_t kFirstSpread = 86 + (kSize - kRegion - 86) / 7;

const Case kCases[] = {
    {"the header", kSize, 86, 10, true},
    {"the last byte after the data start", kSize, 86, 86 + kRegion - 1, true},
    {"a spread region", kSize, 86, kFirstSpread + 100, true},
    {"the file's last byte", kSize, 86, kSize - 1, true},
    {"a byte between the regions", kSize, 86, 86 + kRegion + 1000, false},
    {"data starting beyond the first 4 kB", kSize, 10000, 10000 + 10, true},
    {"a file shorter than a region", 3000, 44, 2999, true},
    {"a file of two regions", 2 * kRegion, 44, kRegion + 44, true},
};

TEST(ContentFingerprint, SameInAndOutOfThePageCacheAndSeesItsRegions)
{
    QTemporaryDir tmp;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = tmp.filePath("member.wav").toStdString();
        const int fd = writeNoise(path, c.bytes);
        const std::optional<solkat::ContentFingerprint> cached = solkat::contentFingerprint(fd, c.bytes, c.dataStart);
        ASSERT_TRUE(cached.has_value());
        EXPECT_EQ(fingerprintOutOfCache(fd, c.bytes, c.dataStart), cached) << "out of the page cache";
        uint8_t b = 0;
        ASSERT_EQ(::pread(fd, &b, 1, static_cast<off_t>(c.changedByte)), 1);
        b ^= 0x5a;
        ASSERT_EQ(::pwrite(fd, &b, 1, static_cast<off_t>(c.changedByte)), 1);
        const std::optional<solkat::ContentFingerprint> changed = solkat::contentFingerprint(fd, c.bytes, c.dataStart);
        ASSERT_TRUE(changed.has_value());
        EXPECT_EQ(changed != cached, c.seen) << "byte " << c.changedByte;
        EXPECT_EQ(fingerprintOutOfCache(fd, c.bytes, c.dataStart), changed) << "changed, out of the page cache";
        ::close(fd);
    }
}

// A file cut short since its size was taken has a region that cannot be
// read whole: no fingerprint, in the cache or out of it.
TEST(ContentFingerprint, NoneForAFileCutShort)
{
    QTemporaryDir tmp;
    const std::string path = tmp.filePath("member.wav").toStdString();
    const int fd = writeNoise(path, kSize);
    ASSERT_EQ(::ftruncate(fd, kSize / 2), 0);
    EXPECT_FALSE(solkat::contentFingerprint(fd, kSize, 86).has_value());
    EXPECT_FALSE(fingerprintOutOfCache(fd, kSize, 86).has_value());
    ::close(fd);
}

// A file as built, then resized in place and bytes [overFrom, overTo) of
// it written over.
struct Resize {
    const char* name;
    uint64_t bytes;             // its size after the edit
    uint64_t overFrom, overTo;  // the bytes written over (none when equal)
    solkat::RegionsHeld held;   // how the built regions inside both lengths stand
};
constexpr auto kHold = solkat::RegionsHeld::Hold;
constexpr auto kDiffer = solkat::RegionsHeld::Differ;
constexpr auto kNone = solkat::RegionsHeld::NoneCompared;
constexpr uint64_t kHeader = 86;

const Resize kResizes[] = {
    {"cut to half", kSize / 2, 0, 0, kHold},
    {"grown by half", kSize + kSize / 2, 0, 0, kHold},
    {"grown, its header's sizes rewritten", kSize + kSize / 2, 4, 8, kHold},
    {"cut, its header's sizes rewritten", kSize / 2, 40, 44, kHold},
    {"another recording, shorter", kSize / 2, kHeader, kSize / 2, kDiffer},
    {"another recording, longer", kSize + kSize / 2, kHeader, kSize + kSize / 2, kDiffer},
    {"grown, its last samples as built written over", kSize + kRegion, kSize - 100, kSize, kDiffer},
    {"cut to less than a region of samples: nothing to compare", kHeader + kRegion - 1, kHeader, kHeader + 8, kNone},
    {"cut to its header", kHeader, 0, 0, kNone},
    {"cut to nothing", 0, 0, 0, kNone},
};

TEST(ContentFingerprint, AFileOfAnotherSizeHoldsItsBuiltRegionsInsideBothLengths)
{
    QTemporaryDir tmp;
    for (const Resize& c : kResizes) {
        SCOPED_TRACE(c.name);
        const std::string path = tmp.filePath("member.wav").toStdString();
        const int fd = writeNoise(path, kSize);
        const std::optional<solkat::ContentFingerprint> built = solkat::contentFingerprint(fd, kSize, kHeader);
        ASSERT_TRUE(built.has_value());
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(c.bytes)), 0);
        const std::vector<uint8_t> other(c.overTo - c.overFrom, 0x33);
        ASSERT_EQ(::pwrite(fd, other.data(), other.size(), static_cast<off_t>(c.overFrom)),
                  static_cast<ssize_t>(other.size()));
        const std::optional<solkat::ContentFingerprint> now =
            solkat::samplesFingerprint(fd, kSize, kHeader, std::min(c.bytes, kSize));
        ASSERT_TRUE(now.has_value());
        EXPECT_EQ(solkat::builtRegionsHeld(*now, *built), c.held);
        ::close(fd);
    }
}

}  // namespace
