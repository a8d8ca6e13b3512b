#pragma once
// The waterfall feeder: a thread that hands libsolkat's FFT worker one block
// of FFT-length complex samples per waterfall row, tagged with the row, while
// the GUI shows its progress. One loop serves the main window (one row per
// second of recording) and the multi-file waterfall (its own row counter,
// `secondsPerRow` seconds per row); where the blocks come from is the
// source's business.
//
// The loop, once per run: CreateOstrelFftBackgroundThread; then for every
// second below the source's length, wait in 100 ms steps while 1 GiB or more
// of sample data is queued in libsolkat (queued blocks × fftSize × 16 bytes),
// take the second's block from the source and, when there is one, queue it
// with ProcessWaterfallData; then QuitOstrelFftThread (numbered: runNumber)
// and `done`.
//
// The GUI thread reads the atomics; the thread touches no widget. An error
// inside the run is reported through boundary::report and ends the run with
// `done` set (and no automatic playback). Stop: requestStop wakes the wait,
// the loop ends at its next pass; the destructor stops and joins.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace dsp {

// Bytes of one complex sample (I and Q) of `bitsPerSample` bits per value;
// 0 for a width libsolkat does not read (anything but 8, 16, 24, 32).
uint64_t complexSampleBytes(uint64_t bitsPerSample);

class WaterfallBlockSource {
public:
    virtual ~WaterfallBlockSource() = default;
    // Seconds of recording the run goes through; read afresh at every pass.
    virtual uint64_t numberSeconds() const = 0;
    virtual uint64_t bitsPerSample() const = 0;
    // The `blockBytes` bytes (> 0) of `second`, or null to feed no row for it.
    // The block stays valid until the next call; called on the feeder's thread only.
    virtual const std::vector<uint8_t>* blockAt(uint64_t second, uint64_t blockBytes) = 0;
};

class WaterfallFeeder {
public:
    static constexpr uint64_t kQueueLimitBytes = 1073741823;  // more than this queued: wait

    WaterfallFeeder(std::unique_ptr<WaterfallBlockSource> source, uint64_t fftSize, uint64_t secondsPerRow = 1);
    virtual ~WaterfallFeeder();
    WaterfallFeeder(const WaterfallFeeder&) = delete;
    WaterfallFeeder& operator=(const WaterfallFeeder&) = delete;

    // Runs the loop on a new thread; once per feeder.
    void start();
    // Runs the loop on the calling thread (tests and tools).
    void run();
    // Asks the loop to end at its next pass and wakes its wait.
    void requestStop();
    // requestStop, then waits for the thread's end. Safe to call repeatedly.
    void stopAndJoin();
    bool stopRequested() const { return stop_.load(); }

    const uint64_t fftSize;        // complex samples per block
    const uint64_t secondsPerRow;  // how far currentSecond moves per row

    std::atomic<uint64_t> currentSecond{0};  // the second fed next
    std::atomic<uint64_t> rowNumber{0};      // the row fed next (+1 per row, fed or not)
    std::atomic<bool> needToAutoStartPlayback{false};  // set when the loop went through to its end
    std::atomic<bool> done{false};                     // set as the run's last step
    // The worker's number for this run (see endFftRun), set before done;
    // 0 when the library could not be told.
    std::atomic<uint64_t> runNumber{0};

protected:
    WaterfallBlockSource& source() { return *source_; }
    const WaterfallBlockSource& source() const { return *source_; }

private:
    void loop();
    bool waitWhileQueueFull();

    std::unique_ptr<WaterfallBlockSource> source_;
    std::atomic<bool> stop_{false};
    std::mutex waitMutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

}
