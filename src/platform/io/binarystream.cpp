#include "platform/io/binarystream.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

const char* kindOfNonFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

}

std::unique_ptr<BinaryStream> BinaryStream::openReadOnly(const std::filesystem::path& path, std::string* errorText,
                                                         bool* notAFile)
{
    if (notAFile)
        *notAFile = false;
    // Non-blocking, so a pipe or a device opens (or fails) at once; the type
    // is then checked on the descriptor itself, leaving no gap for a swap.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) {
        const int err = errno;
        // A socket cannot be opened at all; it is named as what it is.
        if (err == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
            if (errorText)
                *errorText = kindOfNonFile(st.st_mode);
            if (notAFile)
                *notAFile = true;
        } else if (errorText) {
            *errorText = std::strerror(err);
        }
        return nullptr;
    }
    if (::fstat(fd, &st) != 0) {
        if (errorText)
            *errorText = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        if (errorText)
            *errorText = kindOfNonFile(st.st_mode);
        if (notAFile)
            *notAFile = true;
        ::close(fd);
        return nullptr;
    }
    // Reads of a regular file never wait on the flag; cleared all the same so
    // the descriptor behaves as a plain one.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return std::unique_ptr<BinaryStream>(new BinaryStream(fd, fileIdentityOf(st)));
}

BinaryStream::~BinaryStream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

uint64_t BinaryStream::readInto(uint8_t* out, uint64_t n)
{
    uint64_t done = 0;
    while (done < n && position_ < length_) {
        const uint64_t want = std::min<uint64_t>(n - done, 1u << 30);
        const ssize_t got = ::pread(fd_, out + done, static_cast<size_t>(want), static_cast<off_t>(position_));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (got == 0)
            break;
        done += static_cast<uint64_t>(got);
        position_ += static_cast<uint64_t>(got);
    }
    return done;
}

std::vector<uint8_t> BinaryStream::read(uint64_t n)
{
    const uint64_t left = position_ < length_ ? length_ - position_ : 0;
    std::vector<uint8_t> out(static_cast<size_t>(std::min(n, left)));
    out.resize(static_cast<size_t>(readInto(out.data(), out.size())));
    return out;
}

void BinaryStream::willNeed(uint64_t pos, uint64_t n) const
{
    if (pos >= length_ || n == 0 || pos > static_cast<uint64_t>(INT64_MAX))
        return;
    n = std::min(n, length_ - pos);
    (void)::posix_fadvise(fd_, static_cast<off_t>(pos), static_cast<off_t>(std::min<uint64_t>(n, INT64_MAX)),
                          POSIX_FADV_WILLNEED);
}

uint8_t BinaryStream::readUInt8()
{
    uint8_t b[1] = {0};
    readInto(b, 1);
    return b[0];
}

uint16_t BinaryStream::readUInt16()
{
    uint8_t b[2] = {0, 0};
    readInto(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t BinaryStream::readUInt32()
{
    uint8_t b[4] = {0, 0, 0, 0};
    readInto(b, 4);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

uint64_t BinaryStream::readUInt64()
{
    const uint64_t lo = readUInt32();
    const uint64_t hi = readUInt32();
    return lo | (hi << 32);
}

int32_t BinaryStream::readInt32()
{
    return static_cast<int32_t>(readUInt32());
}

uint32_t readLE32(const std::vector<uint8_t>& b, size_t at)
{
    if (at > b.size() || b.size() - at < 4)
        return 0;
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) | (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

int32_t readLE32s(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(readLE32(b, at));
}

uint16_t readLE16(const std::vector<uint8_t>& b, size_t at)
{
    if (at > b.size() || b.size() - at < 2)
        return 0;
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint64_t readLE64(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint64_t>(readLE32(b, at)) | (static_cast<uint64_t>(readLE32(b, at + 4)) << 32);
}

std::string readText(const std::vector<uint8_t>& b, size_t at, size_t n)
{
    if (at >= b.size())
        return std::string();
    n = std::min(n, b.size() - at);
    return std::string(reinterpret_cast<const char*>(b.data() + at), n);
}
