#include "dsp/waterfallfeeder.h"

#include "dsp/solkatcalls.h"
#include "platform/sys/boundary.h"

#include <chrono>

namespace dsp {

uint64_t complexSampleBytes(uint64_t bitsPerSample)
{
    switch (bitsPerSample) {
    case 8:
    case 16:
    case 24:
    case 32:
        return bitsPerSample / 4;
    default:
        return 0;
    }
}

WaterfallFeeder::WaterfallFeeder(std::unique_ptr<WaterfallBlockSource> source, uint64_t fftSize,
                                 uint64_t secondsPerRow)
    : fftSize(fftSize), secondsPerRow(secondsPerRow), source_(std::move(source))
{
}

WaterfallFeeder::~WaterfallFeeder()
{
    stopAndJoin();
}

void WaterfallFeeder::start()
{
    if (!thread_.joinable() && !done.load())
        thread_ = std::thread([this] { run(); });
}

void WaterfallFeeder::requestStop()
{
    {
        std::lock_guard<std::mutex> lock(waitMutex_);
        stop_.store(true);
    }
    wake_.notify_all();
}

void WaterfallFeeder::stopAndJoin()
{
    requestStop();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void WaterfallFeeder::run()
{
    const bool completed = boundary::guarded("waterfall feeder", [this] { loop(); });
    if (completed && !stop_.load())
        needToAutoStartPlayback.store(true);
    // The worker may already hold rows of this run; it paints them and reports
    // the run's completion once it has been told to quit.
    boundary::guarded("waterfall feeder", [this] { runNumber.store(endFftRun()); });
    done.store(true);
}

// True when the loop may go on; false when a stop came during the wait.
bool WaterfallFeeder::waitWhileQueueFull()
{
    const uint64_t queuedBlockBytes = fftSize * 16;
    while (!stop_.load()) {
        const uint64_t queued = static_cast<uint64_t>(GetNumBufsWaitingProcessing(0)) * queuedBlockBytes;
        if (queued <= kQueueLimitBytes)
            return true;
        std::unique_lock<std::mutex> lock(waitMutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_.load(); });
    }
    return false;
}

void WaterfallFeeder::loop()
{
    CreateOstrelFftBackgroundThread();
    const uint64_t bits = source_->bitsPerSample();
    const uint64_t blockBytes = fftSize * complexSampleBytes(bits);
    while (currentSecond.load() < source_->numberSeconds()) {
        if (!waitWhileQueueFull())
            return;
        const uint64_t second = currentSecond.load();
        const std::vector<uint8_t>* block = blockBytes > 0 ? source_->blockAt(second, blockBytes) : nullptr;
        if (block && !block->empty())
            ProcessWaterfallData(static_cast<int32_t>(fftSize), block->data(), static_cast<int32_t>(rowNumber.load()),
                                 static_cast<uint32_t>(bits));
        currentSecond.store(second + secondsPerRow);
        rowNumber.fetch_add(1);
    }
}

}
