#include "chain/chainfileregistry.h"

#include <algorithm>

#include "chain/chainblock.h"

namespace solkat {

void ChainFileRegistry::add(const uint8_t* block, ChainFiles files)
{
    if (!block)
        return;
    Entry e{block, chainBlockRecordsHash(block), std::make_shared<const ChainFiles>(std::move(files))};
    std::lock_guard<std::mutex> lock(mutex_);
    // One entry per address: the block there now is the only one that can be played.
    std::erase_if(entries_, [block](const Entry& old) { return old.address == block; });
    if (entries_.size() >= kMaxChains)
        entries_.erase(entries_.begin());
    entries_.push_back(std::move(e));
}

std::shared_ptr<const ChainFiles> ChainFileRegistry::find(const uint8_t* block)
{
    if (!block)
        return nullptr;
    const uint64_t hash = chainBlockRecordsHash(block);
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.address == block && e.recordsHash == hash; });
    if (it == entries_.end())
        return nullptr;
    std::rotate(it, it + 1, entries_.end());
    return entries_.back().files;
}

std::optional<uint32_t> ChainFileRegistry::firstChanged(const uint8_t* block, uint32_t first, uint32_t end)
{
    const std::shared_ptr<const ChainFiles> built = find(block);
    if (!built)
        return std::nullopt;
    for (const ChainMember& m : parseChainBlock(block)) {
        if (m.record < first || m.record >= end || m.record >= built->size() || !(*built)[m.record])
            continue;
        std::optional<AsBuiltLook> look;
        if (asBuiltAt(m.path, *(*built)[m.record], look) == AsBuilt::Changed)
            return m.record;
    }
    return std::nullopt;
}

}
