#pragma once
// A fingerprint of a recording file's content that costs the same on a file
// of a few kB as on one of many GB: a 64-bit hash of each of a few fixed
// small regions (the first bytes of the file, the first bytes after its data
// start, blocks spread evenly through its samples and its last bytes), at
// most kFingerprintReadBytes read in all. Where the regions lie follows from
// the file's size and data start alone. Two files of the same size whose
// bytes differ only between those regions get the same fingerprint: it
// tells a file rewritten, replaced by another recording, cut or grown from
// the one that was there, not samples changed between its regions.
//
// Kept per region, so that a file whose size moved can still be held
// against the file it was: its regions that lie inside both lengths
// (samplesFingerprint) must hold the bytes they held.
#include <array>
#include <cstdint>
#include <optional>

namespace solkat {

// Few regions: on a spinning disk each is a seek, and a chain may have 990
// members. The first two mostly lie in the pages its header was read from.
inline constexpr uint64_t kFingerprintRegionBytes = 4096;
inline constexpr uint64_t kFingerprintSpreadRegions = 6;
// first bytes, after the data start, the spread ones, last bytes
inline constexpr size_t kFingerprintRegions = kFingerprintSpreadRegions + 3;
inline constexpr uint64_t kFingerprintReadBytes = kFingerprintRegions * kFingerprintRegionBytes;

// The hash of each region (its place and its bytes), in file order; unset
// for a region the look left out.
struct ContentFingerprint {
    std::array<std::optional<uint64_t>, kFingerprintRegions> regions;

    bool operator==(const ContentFingerprint&) const = default;
};

// fd : open descriptor of a regular file (only read at offsets, its offset
// untouched); bytes : the file's size [bytes], as a status call on fd gave
// it; dataStart : byte offset of its first sample. Every region is read.
// The regions the page cache holds are read first, the others then asked
// for all at once, so a file out of the cache costs about one wait for the
// disk. Unset when a region cannot be read whole (the file shrank
// meanwhile, or a read error).
std::optional<ContentFingerprint> contentFingerprint(int fd, uint64_t bytes, uint64_t dataStart);

// The regions of a file `bytes` long (its data at `dataStart`) that hold
// only samples and lie wholly inside the first `within` bytes, read from
// fd, which may now be longer or shorter than `bytes`; the others unset.
// The first region is left out whatever: it holds the header, whose size
// fields a recorder rewrites as it writes on (its samples, if any, also lie
// in the second). Unset on a read error or a region cut short meanwhile.
std::optional<ContentFingerprint> samplesFingerprint(int fd, uint64_t bytes, uint64_t dataStart, uint64_t within);

// How the regions `now` (samplesFingerprint) looked at stand against
// `built`. A file that holds less than a region of samples, as built or
// now, has none to compare: that says nothing of its bytes, so it is told
// apart from a match.
enum class RegionsHeld {
    Differ,       // a region looked at holds other bytes
    Hold,         // every region looked at holds its bytes as built, and it looked at one or more
    NoneCompared, // it looked at none
};
RegionsHeld builtRegionsHeld(const ContentFingerprint& now, const ContentFingerprint& built);

}
