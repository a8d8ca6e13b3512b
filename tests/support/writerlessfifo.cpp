#include "support/writerlessfifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

WriterlessFifo::WriterlessFifo(std::filesystem::path path, std::chrono::milliseconds patience)
    : path_(std::move(path))
{
    made_ = ::mkfifo(path_.c_str(), 0644) == 0;
    if (made_)
        watcher_ = std::thread([this, patience] { watch(patience); });
}

WriterlessFifo::~WriterlessFifo()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (watcher_.joinable())
        watcher_.join();
}

void WriterlessFifo::watch(std::chrono::milliseconds patience)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, patience, [this] { return stop_; }))
        return;
    // A non-blocking open for writing succeeds only while a reader has the
    // pipe open; a reader waiting in open() is released by it.
    while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; })) {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            ++released_;
        }
    }
}
