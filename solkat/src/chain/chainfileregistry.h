#pragma once
// The members' files of the chains the program built, handed over beside
// their descriptor blocks (SetChainFileIdentities) and found again when a
// block is played (SetPlaybackChainFile). A block is known by its address
// and the hash of the records it holds: a new block at the address of one
// released, or a block rewritten in place, describes another chain and
// finds nothing. Bounded: the kMaxChains last registered or played; a block
// not found plays as one whose members' files are not known. Safe to use
// from several threads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "common/builtfile.h"

namespace solkat {

// Per record index of a block; unset: that member's file is not known.
using ChainFiles = std::vector<std::optional<BuiltFile>>;

class ChainFileRegistry {
public:
    static constexpr size_t kMaxChains = 16;

    // Keeps `files` for `block` (kChainBlockBytes bytes, read during the
    // call only), in place of what was kept for it before; the chain used
    // longest ago goes when kMaxChains are kept.
    void add(const uint8_t* block, ChainFiles files);
    // What was kept for `block` as it is now; null when nothing.
    std::shared_ptr<const ChainFiles> find(const uint8_t* block);
    // The first record in [first, end) of `block` whose member's file is
    // known and is no longer the file the chain was built from, as a run's
    // read judges it (asBuiltAt: AsBuilt::Changed; one that grew, its built
    // bytes as they were, or was cut in place still is); unset when there
    // is none or nothing is kept for `block`. Reads the members' files only
    // where their status changed.
    std::optional<uint32_t> firstChanged(const uint8_t* block, uint32_t first, uint32_t end);

private:
    struct Entry {
        const uint8_t* address;
        uint64_t recordsHash;
        std::shared_ptr<const ChainFiles> files;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_; // the one used last at the back
};

}
