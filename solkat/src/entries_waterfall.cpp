// The waterfall entries of libsolkat: each takes the library's one view and
// FFT worker, calls the object and maps the result. No exception leaves.
#include <string>

#include "common/fftplanner.h"
#include "common/log.h"
#include "common/samples.h"
#include "solkat.h"
#include "waterfall/fftworker.h"
#include "waterfall/waterfallview.h"

namespace {

// The library's one waterfall: the worker is made after the view and so
// destroyed (its thread joined) before it.
struct Waterfall {
    solkat_wfview view = solkat_wfview_create();
    solkat_fftworker worker = solkat_fftworker_create(view, 0);
    ~Waterfall()
    {
        solkat_fftworker_destroy(worker);
        solkat_wfview_destroy(view);
    }
};

Waterfall& waterfall()
{
    static Waterfall w;
    return w;
}

void failed(const char* entry)
{
    try {
        solkat::logLine(std::string(entry) + " failed");
    } catch (...) {
    }
}

}

extern "C" {

void CreateOstrelFftBackgroundThread(void)
{
    try {
        solkat_fftworker_run_begin(waterfall().worker);
    } catch (...) {
        failed("CreateOstrelFftBackgroundThread");
    }
}

void QuitOstrelFftThread(void)
{
    try {
        solkat_fftworker_run_end(waterfall().worker);
    } catch (...) {
        failed("QuitOstrelFftThread");
    }
}

void SetWaterfallBitmap(void* row0, int64_t rowBytes, int64_t pixelBytes, int64_t width, int64_t height,
                        int64_t bandwidthHz, double minDb, double maxDb)
{
    try {
        if (solkat_wfview_set_bitmap(waterfall().view, row0, rowBytes, pixelBytes, width, height, bandwidthHz, minDb,
                                     maxDb) != 0)
            solkat::logLine("SetWaterfallBitmap: unusable bitmap geometry, nothing will be painted");
    } catch (...) {
        failed("SetWaterfallBitmap");
    }
}

int32_t set_up_display_fft(int32_t fftLength, int32_t sampleRate)
{
    try {
        solkat_wfview_set_display(waterfall().view, fftLength, sampleRate);
        // Not planned here: measuring a long plan would hold up the GUI
        // thread; the worker plans it once, at its first block.
        return (fftLength >= 1 && fftLength <= solkat::kMaxFftLength) ? 1 : 0;
    } catch (...) {
        failed("set_up_display_fft");
        return 0;
    }
}

int64_t GetNumBufsWaitingProcessing(int64_t)
{
    try {
        return solkat_fftworker_num_waiting(waterfall().worker);
    } catch (...) {
        failed("GetNumBufsWaitingProcessing");
        return 0;
    }
}

void ProcessWaterfallData(int32_t fftLength, const void* block, int32_t row, uint32_t bitsPerSample)
{
    try {
        solkat_fftworker_process(waterfall().worker, fftLength, block, row, bitsPerSample,
                                 solkat::floatSamplesSelected());
    } catch (...) {
        failed("ProcessWaterfallData");
    }
}

int64_t GetFftBackgroundTaskDone(void)
{
    try {
        return solkat_fftworker_take_completion(waterfall().worker);
    } catch (...) {
        failed("GetFftBackgroundTaskDone");
        return 0;
    }
}

void set_color_mode(int64_t colour)
{
    try {
        solkat_wfview_set_color_mode(waterfall().view, colour);
    } catch (...) {
        failed("set_color_mode");
    }
}

void ReplotWaterfallFromData(double minDb, double maxDb)
{
    try {
        solkat_wfview_replot(waterfall().view, minDb, maxDb);
    } catch (...) {
        failed("ReplotWaterfallFromData");
    }
}

int64_t CopyWaterfallDbBuffer(float* dbValues, uint32_t* counts512, int64_t valuesPerRow, int64_t rows)
{
    try {
        return solkat_wfview_copy_db(waterfall().view, dbValues, counts512, valuesPerRow, rows);
    } catch (...) {
        failed("CopyWaterfallDbBuffer");
        return 0;
    }
}

}
