#include "chain/chainblock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/fnv1a.h"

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
        m.record = i;
        out.push_back(std::move(m));
    }
    return out;
}

uint64_t chainBlockRecordsHash(const uint8_t* block)
{
    Fnv1a hash;
    if (!block)
        return hash.h;
    const uint32_t count = u32(block);
    hash.add(block, 4);
    hash.add(block + kFirstRecord, kRecordBytes * std::min<size_t>(count, kChainMaxMembers));
    return hash.h;
}

std::optional<uint64_t> memberSamples(const ChainMember& m, double sampleRate)
{
    if (!std::isfinite(m.lengthSeconds) || m.lengthSeconds < 0.0 || !std::isfinite(sampleRate) || sampleRate <= 0.0)
        return std::nullopt;
    // The length is bytes over a whole number of bytes per sample, so a
    // whole count sits at least 1/8 sample from the next one: the margin
    // keeps a product rounded just below a whole count from losing it.
    const double samples = m.lengthSeconds * sampleRate + 0.01;
    constexpr double kMost = 72057594037927936.0; // 2^56, the most a run holds
    return samples >= kMost ? static_cast<uint64_t>(kMost) : static_cast<uint64_t>(samples);
}

}
