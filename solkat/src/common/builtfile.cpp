#include "common/builtfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include "common/contentfingerprint.h"
#include "common/regularfile.h"

namespace solkat {

namespace {

// The verdict a status alone gives, without reading the file.
std::optional<AsBuilt> byStatus(const FileIdentity& status, const BuiltFile& built,
                                const std::optional<AsBuiltLook>& last)
{
    if (status == built.status)
        return AsBuilt::Same;
    if (last && last->status == status)
        return last->verdict;
    return std::nullopt;
}

// Judged by size, and at the built size by content.
AsBuilt byContent(int fd, const FileIdentity& status, const BuiltFile& built)
{
    const uint64_t bytes = built.status.bytes;
    if (status.bytes > bytes)
        return AsBuilt::Grown;
    if (status.bytes < bytes)
        return status.device == built.status.device && status.inode == built.status.inode ? AsBuilt::Cut
                                                                                            : AsBuilt::Changed;
    return built.fingerprint && contentFingerprint(fd, bytes, built.dataStart) == built.fingerprint ? AsBuilt::Same
                                                                                                    : AsBuilt::Changed;
}

}

BuiltFile builtFileAt(const std::string& path, uint64_t dataStart, const FileIdentity& asRead)
{
    BuiltFile built{asRead, dataStart, std::nullopt};
    std::string why;
    struct stat st {};
    const int fd = openRegularFile(path, why, &st);
    if (fd < 0)
        return built;
    if (fileIdentityOf(st) == asRead)
        built.fingerprint = contentFingerprint(fd, asRead.bytes, dataStart);
    ::close(fd);
    return built;
}

AsBuilt asBuiltOpen(int fd, const BuiltFile& built, std::optional<AsBuiltLook>& last)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return AsBuilt::Changed;
    const FileIdentity status = fileIdentityOf(st);
    if (const std::optional<AsBuilt> known = byStatus(status, built, last))
        return *known;
    last = AsBuiltLook{status, byContent(fd, status, built)};
    return last->verdict;
}

AsBuilt asBuiltAt(const std::string& path, const BuiltFile& built, std::optional<AsBuiltLook>& last)
{
    const std::optional<FileIdentity> status = fileIdentityAt(path);
    if (!status)
        return AsBuilt::Changed;
    if (const std::optional<AsBuilt> known = byStatus(*status, built, last))
        return *known;
    std::string why;
    const int fd = openRegularFile(path, why);
    if (fd < 0)
        return AsBuilt::Changed;
    const AsBuilt verdict = asBuiltOpen(fd, built, last);
    ::close(fd);
    return verdict;
}

}
