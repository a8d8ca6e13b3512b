#pragma once
// A chain member's file as the chain was built, and whether the file under
// its name now is still that one. The status alone (device, inode, size,
// times) says "the same" cheaply, but it also changes where the bytes do
// not: a chmod, a hard link, a touch, or a file system that numbers a file
// anew each time it is read (FAT and exFAT on Linux). So where the status
// differs, the size and a fingerprint of the content decide: a file renamed
// over the name, rewritten, cut or grown is another file; one whose bytes are
// as they were is the same.
#include <cstdint>
#include <optional>
#include <string>

#include "common/fileidentity.h"

namespace solkat {

struct BuiltFile {
    FileIdentity status;    // as the program read the member's header
    uint64_t dataStart = 0; // byte offset of its first sample
    // Its content then (common/contentfingerprint.h). Unset when the file
    // had already changed, or could not be read, when it was taken: then
    // only that very status stands for it.
    std::optional<uint64_t> fingerprint;
};

// The member at `path` as the program read it (`asRead`, the status of the
// descriptor its header was read through): its content is fingerprinted
// now, on a descriptor whose status must still be `asRead`. Opens without
// waiting and reads only a regular file, at most kFingerprintReadBytes.
BuiltFile builtFileAt(const std::string& path, uint64_t dataStart, const FileIdentity& asRead);

// Whether the file at `path` is still `built`: one stat when its status is
// `built`'s or `sameBefore`'s (a status this check found to be the same
// file earlier), else the size and fingerprint, read as builtFileAt does. A
// status found the same this way is left in `sameBefore`, so the next look
// at an unchanged file costs one stat again.
bool stillBuiltFile(const std::string& path, const BuiltFile& built, std::optional<FileIdentity>& sameBefore);

}
