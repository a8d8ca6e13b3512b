#include "common/builtfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include "common/contentfingerprint.h"
#include "common/regularfile.h"

namespace solkat {

namespace {

// The status of the regular file at `path` and its content's fingerprint,
// both on one descriptor; false when it cannot be opened or read.
bool readFile(const std::string& path, uint64_t dataStart, FileIdentity& status, std::optional<uint64_t>& fingerprint)
{
    std::string why;
    struct stat st {};
    const int fd = openRegularFile(path, why, &st);
    if (fd < 0)
        return false;
    status = fileIdentityOf(st);
    fingerprint = contentFingerprint(fd, status.bytes, dataStart);
    ::close(fd);
    return fingerprint.has_value();
}

}

BuiltFile builtFileAt(const std::string& path, uint64_t dataStart, const FileIdentity& asRead)
{
    BuiltFile built{asRead, dataStart, std::nullopt};
    FileIdentity now;
    std::optional<uint64_t> fingerprint;
    if (readFile(path, dataStart, now, fingerprint) && now == asRead)
        built.fingerprint = fingerprint;
    return built;
}

bool stillBuiltFile(const std::string& path, const BuiltFile& built, std::optional<FileIdentity>& sameBefore)
{
    const std::optional<FileIdentity> status = fileIdentityAt(path);
    if (!status)
        return false;
    if (*status == built.status || status == sameBefore)
        return true;
    if (!built.fingerprint || status->bytes != built.status.bytes)
        return false;
    FileIdentity now;
    std::optional<uint64_t> fingerprint;
    if (!readFile(path, built.dataStart, now, fingerprint) || now.bytes != built.status.bytes ||
        fingerprint != built.fingerprint)
        return false;
    sameBefore = now;
    return true;
}

}
