#include "recording/riffchunkwalker.h"

#include <algorithm>

namespace {

constexpr uint32_t kSizeInDs64 = 0xFFFFFFFFu;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

// Reads n bytes at pos and puts the stream back where it was.
std::vector<uint8_t> readAt(BinaryStream& s, uint64_t pos, uint64_t n)
{
    const uint64_t keep = s.position();
    s.setPosition(pos);
    std::vector<uint8_t> out = s.read(n);
    s.setPosition(keep);
    return out;
}

constexpr uint64_t kWindowBytes = 65536;

}

std::vector<uint8_t> RiffChunkWalker::headerBytes(uint64_t pos, uint64_t n)
{
    const bool inWindow = pos >= windowStart_ && pos - windowStart_ <= window_.size() && window_.size() - (pos - windowStart_) >= n;
    if (!inWindow) {
        window_ = readAt(stream_, pos, std::max(n, kWindowBytes));
        windowStart_ = pos;
    }
    const uint64_t from = pos - windowStart_;
    const uint64_t take = std::min<uint64_t>(n, window_.size() - from);
    return std::vector<uint8_t>(window_.begin() + static_cast<std::ptrdiff_t>(from), window_.begin() + static_cast<std::ptrdiff_t>(from + take));
}

RiffChunkWalker::RiffChunkWalker(BinaryStream& stream) : stream_(stream)
{
    readForm();
    if (valid_)
        walk();
}

void RiffChunkWalker::readForm()
{
    const std::vector<uint8_t> head = headerBytes(0, 12);
    if (head.size() < 12)
        return;
    formId_ = readText(head, 0, 4);
    formType_ = readText(head, 8, 4);
    formSize_ = readLE32(head, 4);
    valid_ = formId_ == "RIFF" || formId_ == "RF64" || formId_ == "BW64";
}

// RF64: a 32-bit size of 0xFFFFFFFF means "see ds64". The data chunk's size
// has its own field there, every other chunk is looked up in the table.
uint64_t RiffChunkWalker::sizeFromDs64(const std::string& id, uint32_t declared, bool* found)
{
    *found = false;
    if (!isRf64() || !haveDs64_ || declared != kSizeInDs64)
        return declared;
    if (id == "data") {
        *found = true;
        return ds64DataSize_;
    }
    for (const auto& [tableId, tableSize] : ds64Table_) {
        if (tableId == id) {
            *found = true;
            return tableSize;
        }
    }
    return declared;
}

void RiffChunkWalker::walk()
{
    const uint64_t fileLength = stream_.length();
    uint64_t pos = 12;
    while (chunks_.size() < static_cast<size_t>(kMaxChunks) && pos <= fileLength && fileLength - pos >= 8) {
        const std::vector<uint8_t> head = headerBytes(pos, 8);
        if (head.size() < 8)
            break;
        RiffChunk c;
        c.id = readText(head, 0, 4);
        c.headerOffset = pos;
        c.dataOffset = pos + 8;
        const uint32_t declared = readLE32(head, 4);
        bool fromDs64 = false;
        c.size = sizeFromDs64(c.id, declared, &fromDs64);
        const uint64_t left = fileLength - c.dataOffset;
        c.available = std::min(c.size, left);

        if (isRf64() && chunks_.empty() && c.id == "ds64") {
            const std::vector<uint8_t> body = headerBytes(c.dataOffset, std::min<uint64_t>(c.available, 28 + 12 * 256));
            if (body.size() >= 24) {
                haveDs64_ = true;
                formSize_ = readLE64(body, 0);
                ds64DataSize_ = readLE64(body, 8);
                const uint32_t entries = readLE32(body, 24);
                for (uint64_t i = 0; i < entries && 28 + 12 * (i + 1) <= body.size(); ++i)
                    ds64Table_.emplace_back(readText(body, 28 + 12 * i, 4), readLE64(body, 28 + 12 * i + 4));
            }
        }
        chunks_.push_back(c);

        // Chunks are padded to an even length. A size that runs past the
        // file ends the walk.
        const uint64_t padded = c.size + (c.size & 1);
        if (c.size > left || padded > left)
            break;
        pos = c.dataOffset + padded;
    }
}

std::optional<RiffChunk> RiffChunkWalker::find(const std::string& id) const
{
    for (const RiffChunk& c : chunks_)
        if (c.id == id)
            return c;
    return std::nullopt;
}

std::vector<uint8_t> RiffChunkWalker::read(const RiffChunk& chunk, uint64_t maxBytes) const
{
    return readAt(stream_, chunk.dataOffset, std::min(maxBytes, chunk.available));
}

std::optional<WaveFormat> RiffChunkWalker::waveFormat() const
{
    const std::optional<RiffChunk> fmt = find("fmt ");
    if (!fmt || fmt->available < 16)
        return std::nullopt;
    // 16 bytes of WAVEFORMATEX, cbSize, valid bits, channel mask, sub-format GUID.
    const std::vector<uint8_t> b = read(*fmt, 40);
    if (b.size() < 16)
        return std::nullopt;
    WaveFormat w;
    w.formatTag = readLE16(b, 0);
    w.channels = readLE16(b, 2);
    w.sampleRate = readLE32(b, 4);
    w.byteRate = readLE32(b, 8);
    w.blockAlign = readLE16(b, 12);
    w.bitsPerSample = readLE16(b, 14);
    if (w.formatTag == kWaveFormatExtensible && b.size() >= 26 && readLE16(b, 16) >= 22)
        w.subFormatTag = readLE16(b, 24);
    return w;
}
