#include "wav/wavtemporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace solkat {

struct solkat_wavtmp_s {
    int dirFd = -1;  // the output's folder
    int fd = -1;     // the temporary, read-write
    int lockFd = -1; // the same open file description: the lock lives until this closes
    std::string name;    // final name in the folder
    std::string tmpName; // the temporary's name in the folder
    bool renamed = false;
};

namespace {
constexpr size_t kTagBytes = 6;
constexpr const char* kEnding = ".part";
constexpr size_t kEndingBytes = 5;
constexpr size_t kHashMarkBytes = 17; // "~" and 16 hex digits

bool isTagChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Six letters and digits that no other writer is likely to pick (the create
// is exclusive anyway); the clock and a counter stand in without getrandom.
std::string randomTag()
{
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    static std::atomic<uint64_t> counter{0};
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits))
        bits = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
            ^ (static_cast<uint64_t>(::getpid()) << 40) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    std::string tag(kTagBytes, '0');
    for (char& c : tag) {
        c = kAlphabet[bits % 62];
        bits /= 62;
    }
    return tag;
}

uint64_t nameHash(const std::string& s)
{
    uint64_t h = 0xcbf29ce484222325ull; // FNV-1a
    for (const unsigned char c : s)
        h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// ".<name>." for the temporaries of the output `name`; a name too long for
// that is cut (at a character's start) and marked by its hash, so the
// output still has a temporary of its own within the folder's limit.
std::string temporaryStem(const std::string& name, size_t nameMax)
{
    const size_t fixed = 2 + kTagBytes + kEndingBytes; // the dots, tag and ending
    if (fixed + name.size() <= nameMax || nameMax < fixed + kHashMarkBytes + 1)
        return "." + name + ".";
    size_t cut = nameMax - fixed - kHashMarkBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string mark = "~";
    const uint64_t h = nameHash(name);
    for (int shift = 60; shift >= 0; shift -= 4)
        mark += kHex[(h >> shift) & 0xF];
    return "." + name.substr(0, cut) + mark + ".";
}

// Whether `entry` is named as one of the temporaries of stem's output.
bool isTemporaryOf(const std::string& entry, const std::string& stem)
{
    if (entry.size() != stem.size() + kTagBytes + kEndingBytes || entry.compare(0, stem.size(), stem) != 0
        || entry.compare(stem.size() + kTagBytes, kEndingBytes, kEnding) != 0)
        return false;
    for (size_t i = stem.size(); i < stem.size() + kTagBytes; ++i)
        if (!isTagChar(entry[i]))
            return false;
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes `name` from the folder only while it is still the file open at fd.
void removeIfStill(int dirFd, const std::string& name, int fd)
{
    struct stat mine {}, there {};
    if (::fstat(fd, &mine) == 0 && ::fstatat(dirFd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && sameFile(mine, there))
        ::unlinkat(dirFd, name.c_str(), 0);
}

// The whole-file lock, taken at once or not at all. A read lock is enough to
// prove that no writer holds its write lock, and needs no write access.
bool lockAtOnce(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Only a writer holding the lock makes the lock refused; with a file system
// that has no locks at all, no clean-up can take one either.
bool lockRefusedByAnother(int err)
{
    return err == EAGAIN || err == EACCES;
}

bool hasWavHeader(int fd)
{
    char head[12];
    if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head))
        return false;
    return (std::memcmp(head, "RIFF", 4) == 0 || std::memcmp(head, "RF64", 4) == 0)
        && std::memcmp(head + 8, "WAVE", 4) == 0;
}

// Removes `name` when it is a leftover of ours: a regular file of this user
// with one link, a WAV header, and no writer holding its lock.
void removeIfLeftover(int dirFd, const std::string& name)
{
    struct stat before {};
    if (::fstatat(dirFd, name.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(before.st_mode))
        return;
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && sameFile(st, before) && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
        && st.st_nlink == 1 && hasWavHeader(fd) && lockAtOnce(fd, F_RDLCK))
        removeIfStill(dirFd, name, fd);
    ::close(fd);
}

// A kill or a crash leaves its temporary behind; the next output of the same
// name removes it.
void sweepLeftovers(int dirFd, const std::string& stem)
{
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (isTemporaryOf(entry, stem))
            removeIfLeftover(dirFd, entry);
    }
    ::closedir(dir);
}

size_t folderNameMax(int dirFd)
{
    const long n = ::fpathconf(dirFd, _PC_NAME_MAX);
    return n > 0 && n < NAME_MAX ? static_cast<size_t>(n) : static_cast<size_t>(NAME_MAX);
}

// Makes and locks a new temporary in q's folder; 0 or the errno.
int createLocked(solkat_wavtmp q, const std::string& stem)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        q->tmpName = stem + randomTag() + kEnding;
        const int fd = ::openat(q->dirFd, q->tmpName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return errno;
        if (!lockAtOnce(fd, F_WRLCK) && lockRefusedByAnother(errno)) {
            // someone else's hands on a file just made: leave it to them
            removeIfStill(q->dirFd, q->tmpName, fd);
            ::close(fd);
            continue;
        }
        const int lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (lockFd < 0) {
            const int err = errno;
            removeIfStill(q->dirFd, q->tmpName, fd);
            ::close(fd);
            return err;
        }
        q->fd = fd;
        q->lockFd = lockFd;
        return 0;
    }
    return EEXIST;
}

// The folder and final name of `path`; 0 or the errno.
int openFolder(solkat_wavtmp q, const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return ENAMETOOLONG;
    const std::filesystem::path p(path);
    q->name = p.filename().string();
    if (q->name.empty() || q->name == "." || q->name == "..")
        return EISDIR;
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
    q->dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (q->dirFd < 0)
        return errno;
    if (q->name.size() > folderNameMax(q->dirFd))
        return ENAMETOOLONG;
    return 0;
}
}

solkat_wavtmp solkat_wavtmp_create(const std::string& path, int& err)
{
    auto* q = new solkat_wavtmp_s;
    err = openFolder(q, path);
    if (err == 0) {
        const std::string stem = temporaryStem(q->name, folderNameMax(q->dirFd));
        sweepLeftovers(q->dirFd, stem);
        err = createLocked(q, stem);
    }
    if (err != 0) {
        q->tmpName.clear(); // not made: nothing to remove
        solkat_wavtmp_destroy(q);
        return nullptr;
    }
    return q;
}

int solkat_wavtmp_fd(solkat_wavtmp q)
{
    return q ? q->fd : -1;
}

int solkat_wavtmp_close(solkat_wavtmp q)
{
    if (!q || q->fd < 0)
        return 0;
    const int r = ::close(q->fd);
    q->fd = -1;
    return r == 0 ? 0 : errno;
}

int solkat_wavtmp_rename(solkat_wavtmp q)
{
    if (!q || q->lockFd < 0)
        return EBADF;
    if (::renameat(q->dirFd, q->tmpName.c_str(), q->dirFd, q->name.c_str()) != 0)
        return errno;
    q->renamed = true;
    return 0;
}

void solkat_wavtmp_destroy(solkat_wavtmp q)
{
    if (!q)
        return;
    if (!q->renamed && q->lockFd >= 0)
        removeIfStill(q->dirFd, q->tmpName, q->lockFd);
    for (const int fd : {q->fd, q->lockFd, q->dirFd})
        if (fd >= 0)
            ::close(fd);
    delete q;
}

}
