// What a start costs: a run reads a lead-in before its first sample (the
// filters' reach and settling, and with the AGC on its decay and hang), so a
// start from inside a recording pays for it.
//  - A 1 s file output from inside a 2 MS/s and a 48 kS/s recording: wall
//    time and CPU time (the library's threads, not this thread's polling).
//  - Play's first sample: from the start call to the first sample the null
//    sound output takes (within its 10 ms tick).
//  - A seek's first sample: a run playing the recording's silent first
//    seconds is moved inside the signal; from the seek call to the first
//    sample of signal the null output takes.
// Each for a USB range at both rates and a CWU and an AM range at 2 MS/s,
// with the AGC off, with decay 5000 ms and hang (the longest lead-in) and
// with decay 100 ms; the median of the repetitions is the figure to read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "playback/testhooks.h"
#include "benchrun.h"
#include "solkat.h"

namespace {

constexpr double kSeconds = 12.0;
constexpr double kSilentSeconds = 1.5; // zeros at the start: what a seek leaves
constexpr int64_t kFrom = 8;           // the span starts here, 6 s of signal before it
constexpr double kCentreHz = 7000000.0;
constexpr double kCarrierHz = 12000.0; // from the centre, where the ranges below lie
constexpr auto kDeadline = std::chrono::seconds(30);

struct RateSetup {
    const char* name;
    double rate;
};
const RateSetup kRates[] = {{"2MS/s", 2000000.0}, {"48kS/s", 48000.0}};

// A range about the carrier [Hz from it], as the program sends it: USB
// 2.8 kHz with the carrier 1 kHz into it, CWU of 500 Hz with a 700 Hz tone
// (the narrowest filters, so the longest), AM of 10 kHz.
struct RangeSetup {
    const char* name;
    size_t rate; // of kRates
    int64_t mode;
    double lowHz, highHz, pbtHz;
};
const RangeSetup kRanges[] = {
    {"2MS/s USB", 0, 4, -1000.0, 1800.0, 0.0},  {"48kS/s USB", 1, 4, -1000.0, 1800.0, 0.0},
    {"2MS/s CWU", 0, 4, -950.0, -450.0, 700.0}, {"2MS/s AM", 0, 0, -5000.0, 5000.0, 0.0},
};

struct AgcSetup {
    const char* name;
    int32_t on, hang;
    int64_t decayMs;
};
const AgcSetup kAgcs[] = {{"AGC off", 0, 0, 5000}, {"decay 5000 + hang", 1, 1, 5000}, {"decay 100", 1, 0, 100}};

// Silence, then a carrier with a little noise, 16-bit I/Q; made once per
// rate.
const std::string& recording(size_t rateIndex)
{
    static std::string paths[std::size(kRates)];
    std::string& p = paths[rateIndex];
    if (!p.empty())
        return p;
    const double rate = kRates[rateIndex].rate;
    p = benchDir() + "/start-" + std::to_string(rateIndex) + ".iq";
    const auto n = static_cast<size_t>(rate * kSeconds);
    const auto silent = static_cast<size_t>(rate * kSilentSeconds);
    std::vector<int16_t> data(2 * n, 0);
    uint32_t seed = 12345;
    for (size_t i = silent; i < n; ++i) {
        const std::complex<double> x = 0.1 * std::polar(1.0, 2 * M_PI * kCarrierHz * static_cast<double>(i) / rate);
        seed = seed * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.001;
        data[2 * i] = static_cast<int16_t>(std::lround((x.real() + noise) * 32767));
        data[2 * i + 1] = static_cast<int16_t>(std::lround((x.imag() - noise) * 32767));
    }
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(data.data(), sizeof(int16_t), data.size(), f);
    std::fclose(f);
    return p;
}

void start(const RangeSetup& r, const char* outPath, int64_t from, int64_t to)
{
    const double carrierKHz = (kCentreHz + kCarrierHz) / 1000.0;
    SetPlaybackFile(recording(r.rate).c_str(), outPath, 16, 0, from, to, carrierKHz + r.lowHz / 1000.0,
                    carrierKHz + r.highHz / 1000.0, r.pbtHz / 1000.0, kCentreHz, kRates[r.rate].rate, r.mode);
}

void setAgc(const AgcSetup& a)
{
    SetAgcParameters(a.on, a.hang, -130, 20, 0, a.decayMs);
}

double since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void prepareSound()
{
    CreateOstrelBackgroundThread();
    StopSoundOutput();
    setSoundOutputVolume(1.0);
}

void setLabel(benchmark::State& state)
{
    state.SetLabel(std::string(kRanges[state.range(0)].name) + ", " + kAgcs[state.range(1)].name);
}

// A 1 s file output from second kFrom: wall and CPU time of the whole output.
void fileOutputStart(benchmark::State& state)
{
    const RangeSetup& r = kRanges[state.range(0)];
    setAgc(kAgcs[state.range(1)]);
    const std::string out = benchDir() + "/start-out.wav";
    recording(r.rate);
    CreateOstrelBackgroundThread();
    double cpu = 0.0;
    for (auto _ : state) {
        const double c0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const auto t0 = std::chrono::steady_clock::now();
        start(r, out.c_str(), kFrom, kFrom + 1);
        const double p0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        uint8_t status[8];
        while (GetOstrelFileOutputStatus(status) > 0 && since(t0) < 30.0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.SetIterationTime(since(t0));
        cpu += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - c0 - (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - p0);
    }
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    setLabel(state);
}

// Waits (bounded) for the null output to take a sample that is not zero;
// the seconds since t0 when seen, or -1 when the deadline passed first.
double firstSoundAfter(std::chrono::steady_clock::time_point t0)
{
    while (std::chrono::steady_clock::now() - t0 < kDeadline) {
        for (const float v : solkat::testing::takeSoundCapture())
            if (v != 0.0f)
                return since(t0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1.0;
}

// Runs `act` (a start or a seek) with the null output's capture on and
// records the time to its first sample as the iteration's; false (the
// benchmark marked failed) when no sound came within the deadline.
template <typename Act> bool timeFirstSample(benchmark::State& state, Act act)
{
    solkat::testing::captureSound(true);
    const auto t0 = std::chrono::steady_clock::now();
    act();
    const double first = firstSoundAfter(t0);
    StopPlaybackFile();
    solkat::testing::captureSound(false);
    if (first < 0.0) {
        state.SkipWithError("no sound within the deadline");
        return false;
    }
    state.SetIterationTime(first);
    return true;
}

// Play from second kFrom: the time to its first sample.
void playFirstSample(benchmark::State& state)
{
    const RangeSetup& r = kRanges[state.range(0)];
    setAgc(kAgcs[state.range(1)]);
    recording(r.rate);
    prepareSound();
    for (auto _ : state) {
        if (!timeFirstSample(state, [&] { start(r, "", kFrom, kFrom + 1); }))
            break;
    }
    setLabel(state);
}

// A run playing the silent first seconds, moved to second kFrom: the time
// from the seek to its first sample.
void seekFirstSample(benchmark::State& state)
{
    const RangeSetup& r = kRanges[state.range(0)];
    setAgc(kAgcs[state.range(1)]);
    recording(r.rate);
    prepareSound();
    for (auto _ : state) {
        start(r, "", 0, static_cast<int64_t>(kSeconds));
        // the run plays: its clock has moved on from its start
        const auto w0 = std::chrono::steady_clock::now();
        while (GetPlaybackSeconds() < 1 && GetPlaybackOK() != 0 && since(w0) < 30.0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!timeFirstSample(state, [] { SetPlaybackTimeIntoFile(kFrom); }))
            break;
    }
    setLabel(state);
}

void cases(benchmark::internal::Benchmark* b)
{
    for (int64_t r = 0; r < static_cast<int64_t>(std::size(kRanges)); ++r)
        for (int64_t a = 0; a < static_cast<int64_t>(std::size(kAgcs)); ++a)
            b->Args({r, a});
}

}

BENCHMARK(fileOutputStart)->Apply(cases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(playFirstSample)->Apply(cases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(seekFirstSample)->Apply(cases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QuitOstrelThread();
    return 0;
}
