#include "platform/io/filetimes.h"

#include <fcntl.h>
#include <sys/stat.h>

std::optional<FileTime> fileCreationTime(const std::filesystem::path& path)
{
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0) {
        if (sx.stx_mask & STATX_BTIME)
            return FileTime{static_cast<int64_t>(sx.stx_btime.tv_sec), true};
        if (sx.stx_mask & STATX_MTIME)
            return FileTime{static_cast<int64_t>(sx.stx_mtime.tv_sec), false};
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileTime{static_cast<int64_t>(st.st_mtime), false};
}

std::optional<int64_t> fileModificationTime(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<int64_t>(st.st_mtime);
}
