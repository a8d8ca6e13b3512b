#pragma once
// The members' files as the chain was built, handed to libsolkat beside the
// descriptor block (SetChainFileIdentities) when the builder has written
// it: the block itself holds nothing of them. libsolkat then reads into a
// lead-in only members that are still those files (see solkat.h).
#include "chain/filechainclass.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace chainfiles {

inline constexpr size_t kRecordBytes = 48;

// One 48-byte record per member, in chain order, laid out as
// SetChainFileIdentities reads them: +0 uint64 1 (0 for a member whose
// identity is unknown), +8 device, +16 inode, +24 size, +32 modification
// and +40 status-change time [ns], little-endian.
std::vector<uint8_t> identityRecords(const FileChainClass& chain);

// Hands `chain`'s member identities to libsolkat beside its block; nothing
// for a chain without a block. Returns the members libsolkat fingerprinted.
int64_t handToSolkat(const FileChainClass& chain);

}  // namespace chainfiles
