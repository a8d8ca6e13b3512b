#pragma once
// When a file came into being, as far as the file system can tell.
#include <cstdint>
#include <filesystem>
#include <optional>

struct FileTime {
    int64_t unixSeconds = 0;
    // True: the file system's birth time. False: it keeps none (or the kernel
    // does not report it), and unixSeconds is the last modification instead.
    bool isBirthTime = false;
};

// The birth time of `path` where the file system records one (statx
// STATX_BTIME: ext4, btrfs, xfs, tmpfs), else its modification time; no value
// when the file cannot be examined.
std::optional<FileTime> fileCreationTime(const std::filesystem::path& path);

// The last modification of `path` in Unix seconds; no value when the file
// cannot be examined.
std::optional<int64_t> fileModificationTime(const std::filesystem::path& path);
