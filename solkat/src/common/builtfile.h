#pragma once
// A chain member's file as the chain was built, and whether the file under
// its name now is still that one. The status alone (device, inode, size,
// times) says "the same" cheaply, but it also changes where the bytes do
// not: a chmod, a hard link, a touch, or a file system that numbers a file
// anew each time it is read (FAT and exFAT on Linux). So where the status
// differs, the size and a fingerprint of the content decide: a file renamed
// over the name, rewritten, cut or grown is another file; one whose bytes are
// as they were is the same. A fingerprint reads a few small regions
// (common/contentfingerprint.h): a change that touches none of them, the
// size kept, is not seen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// What a file is now against the file a chain was built from. Only Same is
// that very file; Cut and Grown may still hold its bytes where they hold
// any, so a run may read its samples as built. Neither is fingerprinted: the
// fingerprint covers the built size, whose regions a cut loses, and a
// recorder that goes on writing rewrites the sizes in the header (the first
// region) as it goes, often into a new file renamed over the old one.
enum class AsBuilt {
    Changed, // the same size, other bytes where the fingerprint looks; a file cut under another inode; one that cannot be read
    // Shorter, under the same device and inode: cut in place, its head kept
    // (a shorter file written in place over it passes for one cut).
    Cut,
    Grown, // longer (another, longer recording put in its place passes for one that grew)
    Same,  // its size and fingerprint, or its very status, as built
};

// The verdict of the last look at a file, for the status it had then: while
// the file keeps that status, the verdict stands without reading it again.
struct AsBuiltLook {
    FileIdentity status;
    AsBuilt verdict = AsBuilt::Changed;
};

// The member at `path` as the program read it (`asRead`, the status of the
// descriptor its header was read through): its content is fingerprinted
// now, on a descriptor whose status must still be `asRead`. Opens without
// waiting and reads only a regular file, at most kFingerprintReadBytes.
BuiltFile builtFileAt(const std::string& path, uint64_t dataStart, const FileIdentity& asRead);

// builtFileAt's arguments for one file.
struct ReadFile {
    std::string path;
    uint64_t dataStart = 0;
    FileIdentity asRead;
};

// builtFileAt for each of `files`, in their order. Each costs a dozen
// system calls in the page cache and a wait for the disk out of it, and a
// chain may have 990 members: several files are taken at once, on a few
// threads (the caller's among them) that end before the call returns, so
// the calls run side by side and the disk has several reads to serve
// together.
std::vector<BuiltFile> builtFilesAt(const std::vector<ReadFile>& files);

// What the file open on `fd` (a regular file) is against `built`: one fstat
// when its status is `built`'s or `last`'s, else its size and fingerprint
// (on fd, so what is judged is what a read of fd then reads). The verdict
// is left in `last`.
AsBuilt asBuiltOpen(int fd, const BuiltFile& built, std::optional<AsBuiltLook>& last);

// The same for the file at `path` now: one stat when its status is
// `built`'s or `last`'s, else opened (without waiting) and judged as
// asBuiltOpen does; Changed when nothing that can be read is there.
AsBuilt asBuiltAt(const std::string& path, const BuiltFile& built, std::optional<AsBuiltLook>& last);

}
