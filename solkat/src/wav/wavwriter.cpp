#include "wav/wavwriter.h"

#include "common/regularfile.h"
#include "wav/wavtemporary.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace solkat {

struct solkat_wav_s {
    SNDFILE* file = nullptr;
    solkat_wavtmp tmp = nullptr; // where the audio goes until the commit
    std::string path;            // final name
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
    solkat_wavtmp_destroy(q->tmp);
    q->tmp = nullptr;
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
    int err = 0;
    solkat_wavtmp tmp = solkat_wavtmp_create(path, err);
    if (!tmp) {
        failure = FileOutcome::OutputNotCreated;
        why = std::strerror(err);
        return nullptr;
    }
    auto* q = new solkat_wav_s;
    q->path = path;
    q->tmp = tmp;
    const int fd = solkat_wavtmp_fd(tmp);
    if (append && !copyExisting(path, fd, failure, why)) {
        solkat_wav_destroy(q);
        return nullptr;
    }
    ::lseek(fd, 0, SEEK_SET);
    q->file = openSound(fd, rate, append, q->frames);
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
    const int closeErr = solkat_wavtmp_close(q->tmp);
    if (err == 0)
        err = closeErr;
    if (err != 0) {
        why = std::strerror(err);
        discard(q);
        return outcomeOfErrno(err);
    }
    err = solkat_wavtmp_rename(q->tmp);
    if (err != 0) {
        why = std::strerror(err);
        discard(q);
        return FileOutcome::OutputNotCreated;
    }
    discard(q); // the lock goes only now, after the rename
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
