#include "common/builtfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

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

// Files taken per thread at the least, so a short chain costs no thread.
// Threads at the most, whatever the cores: out of the page cache each
// mostly waits for the disk, so they keep its queue full; in it, more than
// about eight gain nothing (measured on 8 cores: 990 members in 30 ms on
// one thread, 9 on four, 8 on eight, 10 on sixteen).
constexpr size_t kFilesPerThread = 32;
constexpr size_t kMaxThreads = 8;

size_t threadsFor(size_t files)
{
    return std::clamp<size_t>(files / kFilesPerThread, 1, kMaxThreads);
}

// Judged by size and content: at the built size, every region of the
// fingerprint; at another size, its sample regions that lie inside both
// lengths, for a file cut or grown keeps the bytes it still has where they
// were. A shorter file counts as cut only under the same device and inode
// (a cut file renamed over the name is another file).
AsBuilt byContent(int fd, const FileIdentity& status, const BuiltFile& built)
{
    if (!built.fingerprint)
        return AsBuilt::Changed;
    const uint64_t bytes = built.status.bytes;
    if (status.bytes == bytes)
        return contentFingerprint(fd, bytes, built.dataStart) == built.fingerprint ? AsBuilt::Same : AsBuilt::Changed;
    const bool inPlace = status.device == built.status.device && status.inode == built.status.inode;
    if (status.bytes < bytes && !inPlace)
        return AsBuilt::Changed;
    const std::optional<ContentFingerprint> now =
        samplesFingerprint(fd, bytes, built.dataStart, std::min(status.bytes, bytes));
    if (!now)
        return AsBuilt::Changed;
    const RegionsHeld held = builtRegionsHeld(*now, *built.fingerprint);
    if (held == RegionsHeld::Differ)
        return AsBuilt::Changed;
    if (status.bytes > bytes)
        return AsBuilt::Grown;
    // nothing compared tells nothing of the bytes it still has
    return held == RegionsHeld::Hold ? AsBuilt::Cut : AsBuilt::Short;
}

// Whether the file open now, `now`, is the one read as `asRead`, as far as
// its status tells: the same device and inode, and at least as long (a
// recording still being written grows, and rewrites its header's sizes).
bool stillTheFileRead(const FileIdentity& now, const FileIdentity& asRead)
{
    return now.device == asRead.device && now.inode == asRead.inode && now.bytes >= asRead.bytes;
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
    if (stillTheFileRead(fileIdentityOf(st), asRead))
        built.fingerprint = contentFingerprint(fd, asRead.bytes, dataStart);
    ::close(fd);
    return built;
}

std::vector<BuiltFile> builtFilesAt(const std::vector<ReadFile>& files)
{
    std::vector<BuiltFile> built(files.size());
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto take = [&] {
        try {
            for (size_t i = next++; i < files.size() && !failed; i = next++)
                built[i] = builtFileAt(files[i].path, files[i].dataStart, files[i].asRead);
        } catch (...) {
            if (!failed.exchange(true))
                failure = std::current_exception();
        }
    };
    const size_t helping = threadsFor(files.size()) - 1;
    std::vector<std::thread> helpers;
    // Reserved first, so only a thread's start can fail once one runs.
    helpers.reserve(helping);
    try {
        for (size_t t = 0; t < helping; ++t)
            helpers.emplace_back(take);
    } catch (const std::system_error&) {
        // No thread to be had: those started and this one take them all.
    }
    take();
    for (std::thread& t : helpers)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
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
