#pragma once
// Putting a file out of the page cache, as after a reboot or once other
// files pushed it out: its next reads go to the disk.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

// Drops the file's pages from the page cache, written back first (dirty
// pages are not dropped).
inline void dropPages(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}
