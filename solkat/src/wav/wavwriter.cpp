#include "wav/wavwriter.h"

#include "common/regularfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace solkat {

struct solkat_wav_s {
    SNDFILE* file = nullptr;
    int fd = -1;
    std::string path;    // final name
    std::string tmpPath; // where the audio goes until the commit
    uint64_t frames = 0;
    FileOutcome failure = FileOutcome::WriteFailed;
    std::string failureText;
};

namespace {
constexpr uint64_t kWavHeaderBytes = 44;

// Full disk, quota and file-size limit all mean "no room for this output".
FileOutcome outcomeOfErrno(int err)
{
    return err == ENOSPC || err == EDQUOT || err == EFBIG ? FileOutcome::NoSpace : FileOutcome::WriteFailed;
}

// Creates a new hidden file beside `path` (same folder, so the commit is one
// rename); mode 0666 less the umask, as a plain create would give.
int createTemporary(const std::string& path, std::string& tmpPath)
{
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path p(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "." + p.filename().string() + "." + std::to_string(::getpid()) + "-"
            + std::to_string(counter.fetch_add(1)) + ".part";
        tmpPath = (p.parent_path() / name).string();
        const int fd = ::open(tmpPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The pid in a name of createTemporary's pattern, ".<name>.<pid>-<n>.part";
// 0 when the name is not of it.
pid_t temporaryOwner(const std::string& name)
{
    const std::string ending = ".part";
    if (name.size() < ending.size() || name.front() != '.'
        || name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
        return 0;
    const std::string body = name.substr(0, name.size() - ending.size()); // ".<name>.<pid>-<n>"
    const size_t dash = body.rfind('-');
    const size_t dot = body.rfind('.', dash);
    if (dash == std::string::npos || dot == std::string::npos || dot < 2 || dash + 1 == body.size()
        || dash <= dot + 1)
        return 0;
    const auto digits = [](const std::string& t) { return t.find_first_not_of("0123456789") == std::string::npos; };
    const std::string pid = body.substr(dot + 1, dash - dot - 1);
    if (!digits(pid) || !digits(body.substr(dash + 1)) || pid.size() > 9)
        return 0;
    return static_cast<pid_t>(std::stol(pid));
}

// Removes the temporaries of outputs whose process is gone (a kill or a
// crash left them) from `folder`: only regular files of our own pattern,
// never through a symbolic link, never one of a process that still runs.
void sweepStaleTemporaries(const std::filesystem::path& folder)
{
    const std::string where = folder.empty() ? std::string(".") : folder.string();
    const int dfd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return;
    DIR* dir = ::fdopendir(dfd);
    if (!dir) {
        ::close(dfd);
        return;
    }
    const pid_t self = ::getpid();
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        const pid_t owner = temporaryOwner(name);
        if (owner <= 0 || owner == self)
            continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dfd, name.c_str(), 0);
    }
    ::closedir(dir);
}

bool copyAll(int from, int to)
{
    for (;;) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (n == 0)
            return true;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        break; // no kernel copy here: plain reads and writes
    }
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(from, buf, sizeof buf);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR)
                return false;
            done += w > 0 ? w : 0;
        }
    }
}

// Whether the existing file at `path` can take more samples of ours.
bool appendable(const std::string& path, int rate)
{
    // Only a regular file can be one of ours; a pipe is never opened by name.
    std::string why;
    const int fd = openRegularFile(path, why);
    if (fd < 0)
        return false;
    SF_INFO info{};
    SNDFILE* f = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (f)
        sf_close(f);
    ::close(fd);
    if (!f)
        return false;
    const int major = info.format & SF_FORMAT_TYPEMASK;
    return (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64)
        && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16
        && info.channels == 1 && info.samplerate == rate;
}

// Copies the existing file into the temporary (mode included); false sets why.
bool copyExisting(const std::string& path, int to, FileOutcome& failure, std::string& why)
{
    const int from = openRegularFile(path, why);
    struct stat st {};
    if (from < 0 || ::fstat(from, &st) != 0) {
        failure = FileOutcome::OutputNotCreated;
        if (from >= 0)
            why = std::strerror(errno);
        if (from >= 0)
            ::close(from);
        return false;
    }
    const bool ok = copyAll(from, to);
    const int err = errno;
    ::close(from);
    if (!ok) {
        failure = outcomeOfErrno(err);
        why = std::strerror(err);
        return false;
    }
    ::fchmod(to, st.st_mode & 07777);
    return true;
}

SNDFILE* openSound(int fd, int rate, bool append, uint64_t& frames)
{
    SF_INFO info{};
    SNDFILE* f = nullptr;
    if (append) {
        f = sf_open_fd(fd, SFM_RDWR, &info, SF_FALSE);
        if (f && sf_seek(f, 0, SEEK_END) < 0) {
            sf_close(f);
            return nullptr;
        }
        frames = f && info.frames > 0 ? static_cast<uint64_t>(info.frames) : 0;
    } else {
        info.samplerate = rate;
        info.channels = 1;
        // RF64 that falls back to a plain WAV header when the file stays below 4 GiB.
        info.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
        f = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
        if (f)
            sf_command(f, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    }
    if (f)
        sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return f;
}

void discard(solkat_wav q)
{
    if (q->file)
        sf_close(q->file);
    q->file = nullptr;
    if (q->fd >= 0)
        ::close(q->fd);
    q->fd = -1;
    if (!q->tmpPath.empty())
        ::unlink(q->tmpPath.c_str());
    q->tmpPath.clear();
}
}

uint64_t solkat_wav_file_bytes(uint64_t frames)
{
    return kWavHeaderBytes + 2 * frames;
}

solkat_wav solkat_wav_create(const std::string& path, int rate, bool append, FileOutcome& failure, std::string& why)
{
    if (rate <= 0) {
        failure = FileOutcome::BadSettings;
        why = "sample rate must be above 0";
        return nullptr;
    }
    std::error_code ec;
    append = append && std::filesystem::exists(path, ec);
    if (append && !appendable(path, rate)) {
        failure = FileOutcome::NotAppendable;
        why = fileOutcomeText(failure);
        return nullptr;
    }
    sweepStaleTemporaries(std::filesystem::path(path).parent_path());
    auto* q = new solkat_wav_s;
    q->path = path;
    q->fd = createTemporary(path, q->tmpPath);
    if (q->fd < 0) {
        failure = FileOutcome::OutputNotCreated;
        why = std::strerror(errno);
        q->tmpPath.clear();
        delete q;
        return nullptr;
    }
    if (append && !copyExisting(path, q->fd, failure, why)) {
        solkat_wav_destroy(q);
        return nullptr;
    }
    ::lseek(q->fd, 0, SEEK_SET);
    q->file = openSound(q->fd, rate, append, q->frames);
    if (!q->file) {
        failure = FileOutcome::OutputNotCreated;
        why = sf_strerror(nullptr);
        solkat_wav_destroy(q);
        return nullptr;
    }
    return q;
}

bool solkat_wav_write(solkat_wav q, const float* x, size_t n)
{
    if (!q || !q->file)
        return false;
    errno = 0;
    const sf_count_t w = sf_write_float(q->file, x, static_cast<sf_count_t>(n));
    const int err = errno;
    if (w > 0)
        q->frames += static_cast<uint64_t>(w);
    if (w == static_cast<sf_count_t>(n))
        return true;
    q->failure = outcomeOfErrno(err);
    q->failureText = err != 0 ? std::strerror(err) : sf_strerror(q->file);
    return false;
}

uint64_t solkat_wav_frames(solkat_wav q)
{
    return q ? q->frames : 0;
}

FileOutcome solkat_wav_failure(solkat_wav q, std::string& why)
{
    if (!q)
        return FileOutcome::WriteFailed;
    why = q->failureText;
    return q->failure;
}

FileOutcome solkat_wav_commit(solkat_wav q, std::string& why)
{
    if (!q || !q->file)
        return FileOutcome::WriteFailed;
    errno = 0;
    const int sfErr = sf_close(q->file);
    q->file = nullptr;
    int err = sfErr != 0 ? (errno != 0 ? errno : EIO) : 0;
    if (::close(q->fd) != 0 && err == 0)
        err = errno;
    q->fd = -1;
    if (err == 0 && ::rename(q->tmpPath.c_str(), q->path.c_str()) != 0) {
        why = std::strerror(errno);
        discard(q);
        return FileOutcome::OutputNotCreated;
    }
    if (err != 0) {
        why = std::strerror(err);
        discard(q);
        return outcomeOfErrno(err);
    }
    q->tmpPath.clear();
    return FileOutcome::Complete;
}

void solkat_wav_destroy(solkat_wav q)
{
    if (!q)
        return;
    discard(q);
    delete q;
}

}
