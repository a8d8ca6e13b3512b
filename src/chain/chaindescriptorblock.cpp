#include "chain/chaindescriptorblock.h"

#include <cstring>
#include <stdexcept>

namespace chainblock {

namespace {

void storeLE(FileChainClass::Block& block, size_t at, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        block[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

void storeDouble(FileChainClass::Block& block, size_t at, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    storeLE(block, at, bits, 8);
}

void storeLow32(FileChainClass::Block& block, size_t at, int64_t value)
{
    storeLE(block, at, static_cast<uint64_t>(value) & 0xFFFFFFFFu, 4);
}

}  // namespace

std::shared_ptr<FileChainClass::Block> newBlock()
{
    return std::make_shared<FileChainClass::Block>(kBlockBytes, uint8_t{0});
}

bool pathFits(const ChainFilesClass& member)
{
    return member.file && !member.file->native().empty() && member.file->native().size() <= kMaxPathBytes &&
           member.file->native().find('\0') == std::string::npos;
}

bool dataStartFits(const ChainFilesClass& member)
{
    return member.dataStartPositon >= 0 && static_cast<uint64_t>(member.dataStartPositon) <= kMaxDataStart;
}

void writeCount(FileChainClass::Block& block, uint32_t count)
{
    if (block.size() != kBlockBytes)
        throw std::length_error("a chain block has 1,000,000 bytes");
    storeLE(block, 0, count, 4);
}

void writeRecord(FileChainClass::Block& block, size_t index, const ChainFilesClass& member, double startSeconds)
{
    if (block.size() != kBlockBytes || index >= kMaxRecords || !pathFits(member) || !dataStartFits(member))
        throw std::length_error("the chain block cannot describe this member");
    const size_t b = kFirstRecordAt + kRecordBytes * index;
    const std::string& path = member.file->native();
    std::memcpy(block.data() + b, path.data(), path.size());
    block[b + path.size()] = 0;
    storeDouble(block, b + 500, startSeconds);
    storeDouble(block, b + 508, member.floatSeconds);
    storeLow32(block, b + 516, member.dataStartPositon);
    storeLow32(block, b + 520, member.startTimestamp);
    storeLow32(block, b + 524, member.endTimeStamp);
    storeLow32(block, b + 528, member.seconds);
}

}  // namespace chainblock
