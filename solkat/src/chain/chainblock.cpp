#include "chain/chainblock.h"

#include <cstring>

namespace solkat {

namespace {

constexpr size_t kFirstRecord = 10000;
constexpr size_t kRecordBytes = 1000;
constexpr size_t kPathField = 500;

uint32_t u32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

double f64(const uint8_t* p)
{
    double d;
    std::memcpy(&d, p, sizeof d);
    return d;
}

}

std::vector<ChainMember> parseChainBlock(const uint8_t* block)
{
    std::vector<ChainMember> out;
    if (!block)
        return out;
    uint32_t count = u32(block);
    if (count > kChainMaxMembers)
        count = kChainMaxMembers;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* r = block + kFirstRecord + kRecordBytes * i;
        const void* nul = std::memchr(r, 0, kPathField);
        const size_t len = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - r) : kPathField - 1;
        if (len == 0)
            continue;
        ChainMember m;
        m.path.assign(reinterpret_cast<const char*>(r), len);
        m.startSeconds = f64(r + 500);
        m.lengthSeconds = f64(r + 508);
        m.dataStart = u32(r + 516);
        out.push_back(std::move(m));
    }
    return out;
}

}
