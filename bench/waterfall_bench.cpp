// Waterfall speed: the FFT worker's rows per second through the entries, with
// a bare FFTW of the same length in the same run as the baseline, and the
// full recolour of an hour-long waterfall.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fftw3.h>
#include <thread>
#include <vector>

#include "common/fftplanner.h"
#include "solkat.h"
#include "waterfall/fftworker.h"
#include "waterfall/powerbins.h"
#include "waterfall/waterfallview.h"

namespace {

constexpr int kWidth = 2048;
constexpr int kRowsPerBatch = 64;

// A feeder run as a load makes it: rows of a recording, enough that one run
// holds a few milliseconds of transforms at every length (a real load is
// hundreds to thousands of rows). Short runs of kRowsPerBatch rows show the
// cost of starting and ending a run on top.
int rowsPerRun(int n)
{
    return std::max(kRowsPerBatch, (1 << 21) / n);
}

std::vector<uint8_t> toneBlock16(int n)
{
    std::vector<uint8_t> b(4 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int16_t iq[2] = {static_cast<int16_t>(9000 * std::cos(0.37 * i) + (int64_t{i} * 7919) % 200),
                               static_cast<int16_t>(9000 * std::sin(0.37 * i) + (int64_t{i} * 104729) % 200)};
        std::memcpy(b.data() + 4 * i, iq, 4);
    }
    return b;
}

// Polls as the program's timer does, if faster: a spinning poll would take a
// core from the worker's threads.
void awaitOneCompletion()
{
    while (GetFftBackgroundTaskDone() <= 0)
        std::this_thread::sleep_for(std::chrono::microseconds(20));
}

void countRows(benchmark::State& state, int rows)
{
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * rows), benchmark::Counter::kIsRate);
}

// One feeder run of `rows` rows per iteration through the entries (the
// library's worker with its default threads), queued as the feeder queues
// them, timed until its completion report.
void runThroughEntries(benchmark::State& state, int n, int rows)
{
    std::vector<uint32_t> bitmap(static_cast<size_t>(kWidth) * static_cast<size_t>(rows));
    SetWaterfallBitmap(bitmap.data(), kWidth * 4, 4, kWidth, rows, 2000000, -130, 20);
    set_up_display_fft(n, 2000000);
    const auto block = toneBlock16(n);
    auto batch = [&] {
        CreateOstrelFftBackgroundThread();
        for (int r = 0; r < rows; ++r)
            ProcessWaterfallData(n, block.data(), r, 16);
        QuitOstrelFftThread();
        awaitOneCompletion();
    };
    batch(); // the worker plans each length once, at its first block: not timed
    for (auto _ : state)
        batch();
    SetWaterfallBitmap(nullptr, 0, 0, 0, 0, 0, 0, 0);
    countRows(state, rows);
}

void BM_FftWorkerRows(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    runThroughEntries(state, n, rowsPerRun(n));
}

void BM_FftWorkerShortRuns(benchmark::State& state)
{
    runThroughEntries(state, static_cast<int>(state.range(0)), kRowsPerBatch);
}

// The same with a worker of one transform thread, to compare like with like.
void BM_FftWorkerRowsOneThread(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int rows = rowsPerRun(n);
    std::vector<uint32_t> bitmap(static_cast<size_t>(kWidth) * static_cast<size_t>(rows));
    solkat_wfview view = solkat_wfview_create();
    solkat_fftworker worker = solkat_fftworker_create(view, 1);
    solkat_wfview_set_bitmap(view, bitmap.data(), kWidth * 4, 4, kWidth, rows, 2000000, -130, 20);
    solkat_wfview_set_display(view, n, 2000000);
    const auto block = toneBlock16(n);
    auto batch = [&] {
        solkat_fftworker_run_begin(worker);
        for (int r = 0; r < rows; ++r)
            solkat_fftworker_process(worker, n, block.data(), r, 16, false);
        solkat_fftworker_run_end(worker);
        while (solkat_fftworker_take_completion(worker) <= 0)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
    };
    batch();
    for (auto _ : state)
        batch();
    solkat_fftworker_destroy(worker);
    solkat_wfview_destroy(view);
    countRows(state, rows);
}

// The baseline: the same transform alone, with a plan made the same way.
void BM_BareFftw(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int rows = rowsPerRun(n);
    fftwf_complex* in = fftwf_alloc_complex(static_cast<size_t>(n));
    fftwf_complex* out = fftwf_alloc_complex(static_cast<size_t>(n));
    fftwf_plan plan = solkat::fftPlanForward(n);
    for (int i = 0; i < n; ++i) {
        in[i][0] = std::cos(0.37f * i);
        in[i][1] = std::sin(0.37f * i);
    }
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r)
            fftwf_execute_dft(plan, in, out);
        benchmark::DoNotOptimize(out[0][0]);
    }
    fftwf_free(in);
    fftwf_free(out);
    countRows(state, rows);
}

// The pieces of one row on the calling thread, no queue: the spectrum
// (conversion, window, transform, power) and the view's part (levels per
// column, store, colours).
void BM_SpectrumOfRow(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    solkat_powerbins bins = solkat_powerbins_create(n);
    const auto block = toneBlock16(n);
    std::vector<float> power(static_cast<size_t>(n));
    for (auto _ : state)
        solkat_powerbins_execute(bins, solkat::SampleWord::S16, block.data(), power.data());
    solkat_powerbins_destroy(bins);
    state.SetItemsProcessed(state.iterations());
}

void BM_ViewPutRow(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<uint32_t> bitmap(static_cast<size_t>(kWidth) * kRowsPerBatch);
    solkat_wfview view = solkat_wfview_create();
    solkat_wfview_set_bitmap(view, bitmap.data(), kWidth * 4, 4, kWidth, kRowsPerBatch, 2000000, -130, 20);
    solkat_wfview_set_display(view, n, 2000000);
    solkat_powerbins bins = solkat_powerbins_create(n);
    const auto block = toneBlock16(n);
    std::vector<float> power(static_cast<size_t>(n));
    solkat_powerbins_execute(bins, solkat::SampleWord::S16, block.data(), power.data());
    const uint64_t generation = solkat_wfview_generation(view);
    int row = 0;
    for (auto _ : state) {
        solkat_wfview_put_row(view, generation, row, power.data(), n);
        row = (row + 1) % kRowsPerBatch;
    }
    solkat_powerbins_destroy(bins);
    solkat_wfview_destroy(view);
    state.SetItemsProcessed(state.iterations());
}

// Recolour of `rows` rows x 2048 columns, as a dB slider drag or a wheel
// step over a dB field asks for at every step.
void replotRows(benchmark::State& state, int rows)
{
    const int n = 1024;
    std::vector<uint32_t> bitmap(static_cast<size_t>(kWidth) * rows);
    SetWaterfallBitmap(bitmap.data(), kWidth * 4, 4, kWidth, rows, 2000000, -130, 20);
    set_up_display_fft(n, 2000000);
    const auto block = toneBlock16(n);
    CreateOstrelFftBackgroundThread();
    for (int r = 0; r < rows; ++r)
        ProcessWaterfallData(n, block.data(), r, 16);
    QuitOstrelFftThread();
    awaitOneCompletion();
    set_color_mode(state.range(0));
    int step = 0;
    for (auto _ : state) {
        ReplotWaterfallFromData(-130.0 + (step % 20), -20.0);
        ++step;
        benchmark::DoNotOptimize(bitmap[static_cast<size_t>(step) % bitmap.size()]);
    }
    SetWaterfallBitmap(nullptr, 0, 0, 0, 0, 0, 0, 0);
}

// An hour of recording.
void BM_ReplotHour(benchmark::State& state)
{
    replotRows(state, 3600);
}

// A day of recording (86,400 rows).
void BM_ReplotDay(benchmark::State& state)
{
    replotRows(state, 86400);
}

}

// The FFT lengths measured: the short ones, where a row costs about as much
// as its hand-over, and the long ones the program offers.
void fftLengths(benchmark::internal::Benchmark* b)
{
    for (int n : {1024, 2048, 4096, 8192, 65536, 524288})
        b->Arg(n);
}

BENCHMARK(BM_FftWorkerRows)->Apply(fftLengths)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FftWorkerShortRuns)->Apply(fftLengths)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FftWorkerRowsOneThread)->Apply(fftLengths)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareFftw)->Apply(fftLengths)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpectrumOfRow)->Apply(fftLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewPutRow)->Apply(fftLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplotHour)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReplotDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
