#pragma once
// The chain descriptor block the program hands to SetPlaybackChainFile, read
// once at the call (the program may release it at any time after):
//   offset 0        uint32 LE  record count (at most 990 are read)
//   10000 + 1000 i  record of member i, in chain order:
//     +0   500 bytes  path, NUL-terminated within the field
//     +500 double     start within the chain [s]
//     +508 double     exact length [s]
//     +516 uint32     byte offset of the first sample in the member file
//     +520 uint32     start time, +524 end time [Unix s], +528 whole seconds
//     +532 468 bytes  not read (the program never writes them)
// What the members' files were as the chain was built travels beside the
// block (chain/chainfileregistry.h), not in it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace solkat {

inline constexpr size_t kChainBlockBytes = 1000000;
inline constexpr size_t kChainMaxMembers = 990;

struct ChainMember {
    std::string path;
    uint64_t dataStart = 0; // bytes
    double startSeconds = 0.0;
    double lengthSeconds = 0.0;
    uint32_t record = 0; // index of its record in the block
};

// Copies the members out of a block of kChainBlockBytes bytes. A path field
// without its NUL is cut at 499 bytes; empty paths are skipped.
std::vector<ChainMember> parseChainBlock(const uint8_t* block);

// A hash of what a block of kChainBlockBytes bytes describes: its count
// word and the records it counts (at most kChainMaxMembers), the bytes the
// program writes. Two blocks that describe different chains differ here.
uint64_t chainBlockRecordsHash(const uint8_t* block);

// The complex samples a member's exact length stands for at `sampleRate`
// [Hz]: the whole samples its data held when the chain was built (the
// builder writes bytes / rate / bytes per sample). Unset when the length or
// the rate is not a finite number >= 0 (> 0 for the rate).
std::optional<uint64_t> memberSamples(const ChainMember& m, double sampleRate);

}
