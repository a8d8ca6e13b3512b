#include "chain/chainfileidentities.h"

#include "dsp/solkatcalls.h"

namespace chainfiles {

namespace {

void store64(std::vector<uint8_t>& to, size_t at, uint64_t value)
{
    for (size_t i = 0; i < 8; ++i)
        to[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> identityRecords(const FileChainClass& chain)
{
    std::vector<uint8_t> records(kRecordBytes * chain.files.size(), uint8_t{0});
    for (size_t i = 0; i < chain.files.size(); ++i) {
        if (!chain.files[i] || !chain.files[i]->identity)
            continue;
        const FileIdentity& id = *chain.files[i]->identity;
        const size_t r = kRecordBytes * i;
        store64(records, r, 1);
        store64(records, r + 8, id.device);
        store64(records, r + 16, id.inode);
        store64(records, r + 24, id.bytes);
        store64(records, r + 32, static_cast<uint64_t>(id.modifiedNs));
        store64(records, r + 40, static_cast<uint64_t>(id.changedNs));
    }
    return records;
}

int64_t handToSolkat(const FileChainClass& chain)
{
    if (!chain.mb || chain.files.empty())
        return 0;
    const std::vector<uint8_t> records = identityRecords(chain);
    return dsp::SetChainFileIdentities(chain.mb->data(), records.data(), static_cast<int64_t>(chain.files.size()));
}

}  // namespace chainfiles
