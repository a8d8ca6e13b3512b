#pragma once
// A read-only binary stream on a file: 64-bit positions, little-endian
// readers, short reads at the end of the file. It can never write, truncate
// or rename the file it reads.
#include "platform/io/fileidentity.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class BinaryStream {
public:
    // Opens `path` read-only; nullptr when it cannot be opened (errorText says
    // why). Only a regular file (or a link to one) is opened: a named pipe,
    // device, socket or folder is refused at once, `notAFile` set, and errorText
    // names what it is ("a named pipe"). The open never waits: a pipe with no
    // writer would otherwise hold the caller for ever.
    static std::unique_ptr<BinaryStream> openReadOnly(const std::filesystem::path& path, std::string* errorText = nullptr,
                                                      bool* notAFile = nullptr);
    ~BinaryStream();
    BinaryStream(const BinaryStream&) = delete;
    BinaryStream& operator=(const BinaryStream&) = delete;

    uint64_t length() const { return length_; }
    // The file's last modification when it was opened [ns since the Unix epoch].
    int64_t modifiedNs() const { return identity_.modifiedNs; }
    // The file as it was opened, from the status of the open descriptor: the
    // very file read, whatever is put under its name since.
    const FileIdentity& identity() const { return identity_; }
    uint64_t position() const { return position_; }
    // Positions past the end are allowed (as for a file); reads there return nothing.
    void setPosition(uint64_t pos) { position_ = pos; }
    bool atEnd() const { return position_ >= length_; }

    // Reads up to n bytes from the current position and advances by the bytes read.
    std::vector<uint8_t> read(uint64_t n);
    // Reads into `out` (up to n bytes); returns the count read.
    uint64_t readInto(uint8_t* out, uint64_t n);
    // Tells the system that the n bytes at `pos` will be read soon, so it can
    // start reading them from the disk now; only advice, it returns at once.
    void willNeed(uint64_t pos, uint64_t n) const;

    uint8_t readUInt8();
    uint16_t readUInt16();
    uint32_t readUInt32();
    uint64_t readUInt64();
    int32_t readInt32();

private:
    BinaryStream(int fd, const FileIdentity& identity)
        : fd_(fd), length_(identity.bytes), identity_(identity)
    {
    }
    int fd_ = -1;
    uint64_t length_ = 0;
    FileIdentity identity_;
    uint64_t position_ = 0;
};

// Little-endian helpers over a byte block; out-of-range reads yield 0.
uint32_t readLE32(const std::vector<uint8_t>& b, size_t at);
int32_t readLE32s(const std::vector<uint8_t>& b, size_t at);
uint16_t readLE16(const std::vector<uint8_t>& b, size_t at);
uint64_t readLE64(const std::vector<uint8_t>& b, size_t at);
std::string readText(const std::vector<uint8_t>& b, size_t at, size_t n);
