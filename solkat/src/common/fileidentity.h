#pragma once
// Which file a name stands for, and in what state: the device and inode, the
// size and the modification and status-change times of one status call. A
// file renamed over the name, a write, a truncation or a touch each give
// another value; so do a chmod, a new hard link and, on some file systems
// (FAT, exFAT), a read of the file after its inode was dropped from the
// cache: common/builtfile.h tells those apart from a change of content.
#include <cstdint>
#include <optional>
#include <string>

struct stat;

namespace solkat {

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t bytes = 0;
    int64_t modifiedNs = 0; // last write [ns since the Unix epoch]
    int64_t changedNs = 0;  // last status change [ns since the Unix epoch]

    bool operator==(const FileIdentity&) const = default;
};

// The identity of what is at `path` now, by one stat(2) that follows links
// and never opens it (so a pipe is never waited on); unset when nothing can
// be examined there.
std::optional<FileIdentity> fileIdentityAt(const std::string& path);

// The identity a status call gave (stat, or fstat on an open descriptor).
FileIdentity fileIdentityOf(const struct stat& st);

}
