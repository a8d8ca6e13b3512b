// The double-click signal finder on a day-long recording (86,400 lines of
// 2048 dB values), in its worst case: no quiet window anywhere, so both
// scans run from the click to the recording's ends. One line per band width
// of the recording: 12 kHz (273 bins per line), 48 kHz (69), 2 MHz (1).
#include <benchmark/benchmark.h>

#include "mainwindow/signalfinder.h"

#include <vector>

namespace {

constexpr uint64_t kDayLines = 86400;

const std::vector<float>& dayOfLevels()
{
    // A level that varies a little from line to line but never drops 5 dB.
    static const std::vector<float> db = [] {
        std::vector<float> v(kDayLines * kDbBinsPerLine);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = -90.0f + float((i * 2654435761u) % 7) * 0.5f;
        return v;
    }();
    return db;
}

void BM_SignalFinderDay(benchmark::State& state)
{
    const auto bandwidth = static_cast<uint64_t>(state.range(0));
    const std::vector<float>& db = dayOfLevels();
    int64_t lines = 0;
    for (auto _ : state) {
        const SignalSpan s = findSignalSpan(db, kDayLines, bandwidth, int64_t(kDayLines / 2), 1024);
        benchmark::DoNotOptimize(s);
        lines += s.end - s.start + 1;
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_SignalFinderDay)->Arg(12000)->Arg(48000)->Arg(2000000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
