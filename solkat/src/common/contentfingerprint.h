#pragma once
// A fingerprint of a recording file's content that costs the same on a file
// of a few kB as on one of many GB: a 64-bit hash of its size and of a few
// fixed small regions (the first bytes of the file, the first bytes after
// its data start, blocks spread evenly through its samples and its last
// bytes), at most kFingerprintReadBytes read in all. Two files of the same
// size whose bytes differ only between those regions get the same value:
// it tells a file rewritten, replaced by another recording, cut or grown
// from the one that was there, not a single changed sample.
#include <cstdint>
#include <optional>

namespace solkat {

// Few regions: on a spinning disk each is a seek, and a chain may have 990
// members. The first two mostly lie in the pages its header was read from.
inline constexpr uint64_t kFingerprintRegionBytes = 4096;
inline constexpr uint64_t kFingerprintSpreadRegions = 6;
// first bytes, after the data start, the spread ones, last bytes
inline constexpr uint64_t kFingerprintReadBytes = (kFingerprintSpreadRegions + 3) * kFingerprintRegionBytes;

// fd : open descriptor of a regular file (only read at offsets, its offset
// untouched); bytes : the file's size [bytes], as a status call on fd gave
// it; dataStart : byte offset of its first sample. The regions the page
// cache holds are read first, the others then asked for all at once, so a
// file out of the cache costs about one wait for the disk. Unset when a
// region cannot be read whole (the file shrank meanwhile, or a read error).
std::optional<uint64_t> contentFingerprint(int fd, uint64_t bytes, uint64_t dataStart);

}
