#pragma once
// A named pipe that no program writes to: the hostile "recording" whose
// blocking open for reading waits for ever. While the object lives, a
// watcher gives any reader stuck in open() `patience` and then opens the
// pipe for writing, which releases it, and counts that it had to: a test
// whose code under test blocks fails instead of hanging the suite.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

class WriterlessFifo {
public:
    // Makes the pipe at `path` (its folder must exist).
    explicit WriterlessFifo(std::filesystem::path path,
                            std::chrono::milliseconds patience = std::chrono::seconds(20));
    ~WriterlessFifo();
    WriterlessFifo(const WriterlessFifo&) = delete;
    WriterlessFifo& operator=(const WriterlessFifo&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool made() const { return made_; }
    // Readers that were found waiting in open() and released.
    int releasedReaders() const { return released_.load(); }

private:
    void watch(std::chrono::milliseconds patience);

    std::filesystem::path path_;
    bool made_ = false;
    std::atomic<int> released_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;  // guarded by mutex_
    std::thread watcher_;
};
