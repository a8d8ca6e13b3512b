#pragma once
// Records the waterfall calls the program makes into libsolkat instead of
// making them, while one recorder lives: the colouring calls, the bitmap and
// FFT set-up, the feeding calls of a feeder thread (from any thread) and the
// completion poll, dB copy and carrier spectrum, whose answers the test
// scripts. One recorder at a time; the feeding calls may come from a feeder
// thread, everything else is read on the test's thread after that thread ended.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class WaterfallCallRecorder {
public:
    struct Replot {
        double minDb;
        double maxDb;
    };
    struct Bitmap {
        void* row0;
        int64_t rowBytes, pixelBytes, width, height, bandwidthHz;
        double minDb, maxDb;
    };
    struct FftSetUp {
        int32_t fftLength, sampleRate;
    };
    struct Block {
        int32_t fftLength;
        int32_t row;
        uint32_t bits;
        std::vector<uint8_t> bytes;
    };
    struct DbCopy {
        int64_t valuesPerRow, rows;
    };

    WaterfallCallRecorder();
    ~WaterfallCallRecorder();
    WaterfallCallRecorder(const WaterfallCallRecorder&) = delete;
    WaterfallCallRecorder& operator=(const WaterfallCallRecorder&) = delete;

    std::vector<int64_t> colorModes;
    std::vector<Replot> replots;
    std::vector<Bitmap> bitmaps;
    std::vector<FftSetUp> fftSetUps;
    std::vector<int64_t> sampleEncodings;
    std::vector<Block> blocks;
    std::vector<DbCopy> dbCopies;
    // Every call by entry name, in order ("CreateOstrelFftBackgroundThread", ...).
    std::vector<std::string> calls;

    // Scripted answers. GetNumBufsWaitingProcessing: front first, then 0.
    std::deque<int64_t> queuedBlocks;
    // GetFftBackgroundTaskDone: front first, then 0.
    std::deque<int64_t> completions;
    // CopyWaterfallDbBuffer fills the counts and returns `dbTotal`.
    std::vector<uint32_t> dbCountsToReturn = std::vector<uint32_t>(512, 0);
    int64_t dbTotal = 0;
    float dbValueToReturn = 0;
    // GetPlaybackCarrierSpectrumBuf: the levels and the three terms.
    std::function<void(double* levels)> spectrum;
    double term1Hz = 0, term2Hz = 0, spanHz = 0;

    // Called inside each ProcessWaterfallData (on the feeder's thread).
    std::function<void(int32_t row)> onBlock;

    void clear();
    size_t count(const std::string& entry) const;

    static WaterfallCallRecorder* current();
    mutable std::mutex mutex;
};
