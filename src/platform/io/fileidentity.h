#pragma once
// Which file a name stands for now, and in what state, from one status call:
// another file put under the name (a new device and inode), a write, a
// truncation, a touch or a change of owner or mode each give another value.
#include <cstdint>
#include <filesystem>
#include <optional>

struct stat;

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t bytes = 0;
    int64_t modifiedNs = 0;  // last write [ns since the Unix epoch]
    int64_t changedNs = 0;   // last status change (mode, owner, links, write) [ns since the Unix epoch]
    bool regularFile = false;

    bool operator==(const FileIdentity&) const = default;
};

// `path` examined with one stat(2), following links; never opens it, so a
// named pipe or device is examined without waiting. No value when it cannot
// be examined (missing, or a folder on its way that may not be searched).
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path);

// The identity a status call gave (stat, or fstat on an open descriptor).
FileIdentity fileIdentityOf(const struct stat& st);
