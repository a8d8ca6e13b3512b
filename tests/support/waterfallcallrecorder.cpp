#include "support/waterfallcallrecorder.h"

#include "dsp/solkatlibrary.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {
std::atomic<WaterfallCallRecorder*> recorder{nullptr};

// Runs `f` on the live recorder under its lock, after noting the call.
template <class F>
void withRecorder(const char* entry, F&& f)
{
    WaterfallCallRecorder* r = recorder.load();
    if (!r)
        return;
    std::lock_guard<std::mutex> lock(r->mutex);
    r->calls.push_back(entry);
    f(*r);
}

int64_t popOr0(std::deque<int64_t>& d)
{
    if (d.empty())
        return 0;
    const int64_t v = d.front();
    d.pop_front();
    return v;
}

void recordColorMode(int64_t colour)
{
    withRecorder("set_color_mode", [&](WaterfallCallRecorder& r) { r.colorModes.push_back(colour); });
}

void recordReplot(double minDb, double maxDb)
{
    withRecorder("ReplotWaterfallFromData", [&](WaterfallCallRecorder& r) { r.replots.push_back({minDb, maxDb}); });
}

void recordBitmap(void* row0, int64_t rowBytes, int64_t pixelBytes, int64_t width, int64_t height, int64_t bandwidthHz,
                  double minDb, double maxDb)
{
    withRecorder("SetWaterfallBitmap", [&](WaterfallCallRecorder& r) {
        r.bitmaps.push_back({row0, rowBytes, pixelBytes, width, height, bandwidthHz, minDb, maxDb});
    });
}

int32_t recordFftSetUp(int32_t fftLength, int32_t sampleRate)
{
    withRecorder("set_up_display_fft", [&](WaterfallCallRecorder& r) { r.fftSetUps.push_back({fftLength, sampleRate}); });
    return 0;
}

void recordEncoding(int64_t floatSamples)
{
    withRecorder("SetSampleEncoding", [&](WaterfallCallRecorder& r) { r.sampleEncodings.push_back(floatSamples); });
}

void recordCreateWorker()
{
    withRecorder("CreateOstrelFftBackgroundThread", [](WaterfallCallRecorder&) {});
}

void recordQuitWorker()
{
    withRecorder("QuitOstrelFftThread", [](WaterfallCallRecorder&) {});
}

int64_t recordQueued(int64_t)
{
    int64_t n = 0;
    withRecorder("GetNumBufsWaitingProcessing", [&](WaterfallCallRecorder& r) { n = popOr0(r.queuedBlocks); });
    return n;
}

void recordBlock(int32_t fftLength, const void* block, int32_t row, uint32_t bits)
{
    std::function<void(int32_t)> after;
    withRecorder("ProcessWaterfallData", [&](WaterfallCallRecorder& r) {
        const uint64_t bytes = static_cast<uint64_t>(fftLength) * (bits / 4);
        const auto* p = static_cast<const uint8_t*>(block);
        r.blocks.push_back({fftLength, row, bits, std::vector<uint8_t>(p, p + bytes)});
        after = r.onBlock;
    });
    if (after)
        after(row);
}

int64_t recordCompletionPoll()
{
    int64_t n = 0;
    withRecorder("GetFftBackgroundTaskDone", [&](WaterfallCallRecorder& r) { n = popOr0(r.completions); });
    return n;
}

int64_t recordDbCopy(float* values, uint32_t* counts, int64_t valuesPerRow, int64_t rows)
{
    int64_t total = 0;
    withRecorder("CopyWaterfallDbBuffer", [&](WaterfallCallRecorder& r) {
        r.dbCopies.push_back({valuesPerRow, rows});
        std::copy(r.dbCountsToReturn.begin(), r.dbCountsToReturn.end(), counts);
        std::fill(values, values + valuesPerRow * rows, r.dbValueToReturn);
        total = r.dbTotal;
    });
    return total;
}

void recordSpectrum(int64_t bins, double* levels, double* t1, double* t2, double* span)
{
    withRecorder("GetPlaybackCarrierSpectrumBuf", [&](WaterfallCallRecorder& r) {
        std::fill(levels, levels + bins, 0.0);
        if (r.spectrum)
            r.spectrum(levels);
        *t1 = r.term1Hz;
        *t2 = r.term2Hz;
        *span = r.spanHz;
    });
}

struct Replacement {
    const char* entry;
    void* address;
};

template <class R, class... A>
void* address(R (*f)(A...))
{
    return reinterpret_cast<void*>(f);
}

const Replacement kReplacements[] = {
    {"set_color_mode", address(recordColorMode)},
    {"ReplotWaterfallFromData", address(recordReplot)},
    {"SetWaterfallBitmap", address(recordBitmap)},
    {"set_up_display_fft", address(recordFftSetUp)},
    {"SetSampleEncoding", address(recordEncoding)},
    {"CreateOstrelFftBackgroundThread", address(recordCreateWorker)},
    {"QuitOstrelFftThread", address(recordQuitWorker)},
    {"GetNumBufsWaitingProcessing", address(recordQueued)},
    {"ProcessWaterfallData", address(recordBlock)},
    {"GetFftBackgroundTaskDone", address(recordCompletionPoll)},
    {"CopyWaterfallDbBuffer", address(recordDbCopy)},
    {"GetPlaybackCarrierSpectrumBuf", address(recordSpectrum)},
};
}

WaterfallCallRecorder::WaterfallCallRecorder()
{
    recorder.store(this);
    for (const Replacement& r : kReplacements)
        dsp::SolkatLibrary::instance().replaceForTesting(r.entry, r.address);
}

WaterfallCallRecorder::~WaterfallCallRecorder()
{
    for (const Replacement& r : kReplacements)
        dsp::SolkatLibrary::instance().replaceForTesting(r.entry, nullptr);
    recorder.store(nullptr);
}

WaterfallCallRecorder* WaterfallCallRecorder::current()
{
    return recorder.load();
}

void WaterfallCallRecorder::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    colorModes.clear();
    replots.clear();
    bitmaps.clear();
    fftSetUps.clear();
    sampleEncodings.clear();
    blocks.clear();
    dbCopies.clear();
    calls.clear();
}

size_t WaterfallCallRecorder::count(const std::string& entry) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), entry));
}
