#pragma once
// A chain member's file as the chain was built, and whether the file under
// its name now is still that one. The status alone (device, inode, size,
// times) says "the same" cheaply, but it also changes where the bytes do
// not: a chmod, a hard link, a touch, or a file system that numbers a file
// anew each time it is read (FAT and exFAT on Linux). So where the status
// differs, the size and a fingerprint of the content decide, whether the
// file kept its size, shrank or grew: a file renamed over the name,
// rewritten or copied over in place by another recording, longer or
// shorter, is another file; one whose bytes are as they were, where it
// still holds them, is the same. A fingerprint reads a few small regions
// (common/contentfingerprint.h): samples changed between them are not
// seen, whatever the file's size.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/contentfingerprint.h"
#include "common/fileidentity.h"

namespace solkat {

struct BuiltFile {
    FileIdentity status;    // as the program read the member's header
    uint64_t dataStart = 0; // byte offset of its first sample
    // Its content then (common/contentfingerprint.h), over its first
    // status.bytes. Unset when the file could not be read, or was no longer
    // the one read (another inode, or shorter), when it was taken: then
    // only that very status stands for it.
    std::optional<ContentFingerprint> fingerprint;
};

// What a file is now against the file a chain was built from. Same is that
// very file; Cut and Grown still hold its bytes where they hold any, so a
// run may read its samples as built. At another size than built only the
// fingerprint's sample regions that lie inside both lengths are compared:
// its first region holds the header, whose size fields a recorder still
// writing rewrites as it goes. Where none does (less than a region of
// samples, as built or now), the size alone decides for a longer file; a
// shorter one is Short, none of its bytes known to be the member's.
enum class AsBuilt {
    // Another file: other bytes where the fingerprint looks (the same size,
    // or inside both lengths: another recording copied over it in place,
    // shorter or longer), a file cut under another inode, one that cannot
    // be read, or one whose status changed when no fingerprint was taken.
    Changed,
    // Shorter, under the same device and inode, too short for any sample
    // region: cut, or cut to nothing by a copy over it (`cp` truncates
    // first) that has not yet written its bytes back. Not read.
    Short,
    // shorter, under the same device and inode, one or more sample regions
    // inside its length and each as built
    Cut,
    Grown, // longer, its sample regions inside the built length as built (a recording still being written)
    Same,  // its size and every region of the fingerprint, or its very status, as built
};

// The verdict of the last look at a file, for the status it had then: while
// the file keeps that status, the verdict stands without reading it again.
struct AsBuiltLook {
    FileIdentity status;
    AsBuilt verdict = AsBuilt::Changed;
};

// The member at `path` as the program read it (`asRead`, the status of the
// descriptor its header was read through): its content is fingerprinted
// now over the first asRead.bytes, on a descriptor under the same device
// and inode and at least that long: a recording still being written moves
// its status between the header's read and this call, and is taken as it
// was read, as a member that grew. Opens without waiting and reads only a
// regular file, at most kFingerprintReadBytes.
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
