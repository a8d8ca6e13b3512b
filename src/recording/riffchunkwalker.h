#pragma once
// Walks the chunks of a RIFF/WAVE, RF64 or BW64 file on a read-only stream.
// Every size is checked against the file before it is used: a chunk that
// claims more bytes than the file holds is reported with its declared size
// and with `available`, the part that really lies in the file. RF64 sizes of
// 0xFFFFFFFF are taken from the "ds64" chunk (riff size, data size and the
// size table). The walk stops at the end of the file, at a chunk header that
// does not fit, or after `kMaxChunks` chunks, so it cannot hang.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/binarystream.h"

struct RiffChunk {
    std::string id;             // four bytes as text, e.g. "fmt ", "data"
    uint64_t headerOffset = 0;  // file offset of the id
    uint64_t dataOffset = 0;    // file offset of the first content byte (headerOffset + 8)
    uint64_t size = 0;          // declared content size [bytes] (ds64 value for RF64 0xFFFFFFFF)
    uint64_t available = 0;     // content bytes that lie in the file: min(size, fileLength - dataOffset)
};

// The "fmt " chunk's fields (WAVEFORMATEX, and the sub-format of
// WAVE_FORMAT_EXTENSIBLE).
struct WaveFormat {
    uint16_t formatTag = 0;  // 1 PCM, 3 IEEE float, 0xFFFE extensible
    uint16_t channels = 0;
    uint32_t sampleRate = 0;      // frames per second
    uint32_t byteRate = 0;        // bytes per second
    uint16_t blockAlign = 0;      // bytes per frame
    uint16_t bitsPerSample = 0;   // bits per I or Q value
    // Extensible only: the format tag at the front of the sub-format GUID
    // (1 PCM, 3 IEEE float); 0 when the chunk has no such extension.
    uint16_t subFormatTag = 0;
};

class RiffChunkWalker {
public:
    static constexpr int kMaxChunks = 256;  // real recordings hold a handful

    // Reads the 12-byte form header at byte 0. The stream's position is kept:
    // every read of the walker restores it.
    explicit RiffChunkWalker(BinaryStream& stream);

    // True for "RIFF", "RF64" or "BW64" at 0 (the form type is not tested).
    bool valid() const { return valid_; }
    bool isRf64() const { return formId_ == "RF64" || formId_ == "BW64"; }
    const std::string& formId() const { return formId_; }      // "RIFF", "RF64", "BW64"
    const std::string& formType() const { return formType_; }  // "WAVE" in a WAV file
    // The form's size: U32 at 4, or the ds64 riff size for RF64.
    uint64_t formSize() const { return formSize_; }

    // Every chunk in file order, from byte 12, at most kMaxChunks.
    const std::vector<RiffChunk>& chunks() const { return chunks_; }
    // The first chunk with that id (compared exactly), if any.
    std::optional<RiffChunk> find(const std::string& id) const;

    // Up to `maxBytes` of a chunk's content (never beyond the file).
    std::vector<uint8_t> read(const RiffChunk& chunk, uint64_t maxBytes) const;
    // The "fmt " chunk's fields, when the chunk holds at least 16 bytes.
    std::optional<WaveFormat> waveFormat() const;

private:
    void readForm();
    void walk();
    uint64_t sizeFromDs64(const std::string& id, uint32_t declared, bool* haveDs64Data);
    // n bytes at pos through a window of the file, so a walk over many small
    // chunks reads the file in large pieces.
    std::vector<uint8_t> headerBytes(uint64_t pos, uint64_t n);

    BinaryStream& stream_;
    bool valid_ = false;
    std::string formId_;
    std::string formType_;
    uint64_t formSize_ = 0;
    // ds64 values; present only in an RF64 file that has the chunk first.
    bool haveDs64_ = false;
    uint64_t ds64DataSize_ = 0;
    std::vector<std::pair<std::string, uint64_t>> ds64Table_;
    std::vector<RiffChunk> chunks_;
    std::vector<uint8_t> window_;
    uint64_t windowStart_ = 0;
};
