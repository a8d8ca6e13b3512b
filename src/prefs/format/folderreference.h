#pragma once
// The record behind a folder reference's 32-bit length in "Kavlor-Prefs":
// the tag "KVF1", then the folder's absolute path as its native bytes (UTF-8
// on our systems), no terminator. Any other record (a macOS alias written by
// the original program, garbage) reads as no folder; the rest of the file is
// still used.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "prefs/format/prefsdata.h"

class FolderReference {
public:
    static constexpr std::array<uint8_t, 4> kTag{'K', 'V', 'F', '1'};

    // Whether a path names an existing folder (following links). Injected so
    // that tests and the fuzzer decide without touching the disk.
    using FolderCheck = bool (*)(const std::filesystem::path&);
    static bool isExistingFolder(const std::filesystem::path& path);

    // The record for `folder`; empty (stored as length 0, no folder) when
    // there is none or it is not an existing folder.
    static std::vector<uint8_t> record(const FolderRef& folder, FolderCheck check = isExistingFolder);

    // The folder a record designates; none when the record is not ours, the
    // path is not absolute or holds a NUL, or the folder no longer exists.
    static FolderRef resolve(const uint8_t* body, size_t size, FolderCheck check = isExistingFolder);
};
