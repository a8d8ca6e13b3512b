#pragma once
// The chain descriptor block handed to libsolkat's SetPlaybackChainFile:
// 1,000,000 bytes, little-endian. Only the fields below are ever written;
// every other byte keeps what the new block held, 0: bytes 4 to 9,999, the
// rest of each path field after its NUL, +532 to +999 of every record, and
// every record slot from the count on.
//   offset 0               uint32  number of records (members)
//   10000 + 1000 i         record of member i, in chain order:
//     +0    500 bytes      native path bytes (at most 499), then a NUL
//     +500  double         start within the chain [s] (sum of the earlier lengths)
//     +508  double         exact length [s]
//     +516  uint32         byte offset of the first sample in the file
//     +520  uint32         start time, +524 end time [Unix s], +528 whole seconds
//     +532  468 bytes      never written
// The uint32 fields at +516 to +528 hold the low 32 bits of the member's
// values. The members' files as the chain was built travel beside the
// block (chain/chainfileidentities.h), not in it.
#include "chain/filechainclass.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace chainblock {

inline constexpr size_t kBlockBytes = 1000000;
inline constexpr size_t kFirstRecordAt = 10000;
inline constexpr size_t kRecordBytes = 1000;
inline constexpr size_t kMaxRecords = (kBlockBytes - kFirstRecordAt) / kRecordBytes;  // 990
inline constexpr size_t kMaxPathBytes = 499;
inline constexpr uint64_t kMaxDataStart = 0xFFFFFFFFu;  // the field is 32 bits wide

// A new block, every byte 0.
std::shared_ptr<FileChainClass::Block> newBlock();

// Whether a record can describe the member exactly: index below 990, a
// path of at most 499 bytes, a data start that fits 32 bits.
bool pathFits(const ChainFilesClass& member);
bool dataStartFits(const ChainFilesClass& member);

void writeCount(FileChainClass::Block& block, uint32_t count);
// Record `index` for `member`, starting at `startSeconds` within the chain.
// Throws std::length_error for a block of another size or a member the
// record cannot hold (nothing is written then).
void writeRecord(FileChainClass::Block& block, size_t index, const ChainFilesClass& member, double startSeconds);

}  // namespace chainblock
