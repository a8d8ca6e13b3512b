// What a run does before its first sample when it starts at a recording's
// first sample (Play from second 0): the demodulator chain fed the mirror
// images of the recording's first samples that its filters and its DC
// removal read before it (their reach and 0.05 s, as PlaybackRun::startChain
// asks for), made from a 16-bit recording in memory as PlaybackRun::mirror
// reads it. Beside it, in the same process, the chain fed as many read
// samples (a start inside the recording), so the difference holds across
// machines. Once with one chain started again and again (the images'
// work), once with the chain made for each start as a run makes it (its
// filters designed, its buffers new). One line per rate and range.
//
// And whole file outputs through the C entries, as the program asks for
// them (2 MS/s, USB 2.8 kHz, AGC off), 100 one after another, in CPU time
// (the library's threads, not this thread's polling) with the page faults
// they take: of the whole of a 0.2 s recording (both edges imaged) and of
// the last 0.2 s of a 10.2 s one (its end imaged); and, alternating in one
// run so that the ratio holds on a busy machine, of a whole 1 s recording
// against a second inside the 10.2 s one.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "benchrun.h"
#include "demod/demodchain.h"
#include "solkat.h"

namespace {

using namespace solkat;

constexpr double kSettleSeconds = 0.05; // PlaybackRun's settle of the DC removal and carrier loop
constexpr size_t kBlock = kDemodMaxBlock / 2;

struct Setup {
    const char* name;
    double rate;
    DemodMode mode;
    double lowHz, highHz, pbtHz;
};

// Ranges around the recording's signals; CW as the program sends a 50 Hz
// range (the longest channel filter).
const Setup kSetups[] = {
    {"USB48k", 48000, DemodMode::USB, 9000, 11800, 0},    {"CW50Hz48k", 48000, DemodMode::USB, 8975, 9025, 975},
    {"NFM48k", 48000, DemodMode::NFM, 3000, 15000, 0},    {"USB2M", 2000000, DemodMode::USB, 9000, 11800, 0},
    {"CW50Hz2M", 2000000, DemodMode::USB, 8975, 9025, 975}, {"AM2M", 2000000, DemodMode::AM, 4000, 14000, 0},
    {"WFM2M", 2000000, DemodMode::WFM, 110000, 290000, 0},
};

// 0.4 s of a few carriers and noise, 16-bit I/Q.
std::vector<int16_t> recording(double rate)
{
    const auto n = static_cast<size_t>(0.4 * rate);
    std::vector<int16_t> data(2 * n);
    uint32_t seed = 12345;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        std::complex<double> x = std::polar(0.01, 2 * M_PI * 10000 * t) + std::polar(0.5, 2 * M_PI * 16800 * t);
        x += 0.1 * std::polar(1.0, 2 * M_PI * 9000 * t + 2.5 * std::sin(2 * M_PI * 1000 * t));
        seed = seed * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.004;
        data[2 * i] = static_cast<int16_t>(std::lround((x.real() + noise) * 32767 * 0.5));
        data[2 * i + 1] = static_cast<int16_t>(std::lround((x.imag() - noise) * 32767 * 0.5));
    }
    return data;
}

const std::vector<int16_t>& recordingAt(double rate)
{
    static const std::vector<int16_t> narrow = recording(48000), wide = recording(2000000);
    return rate > 100000 ? wide : narrow;
}

solkat_demod chainFor(const Setup& s)
{
    const char* why = "";
    DemodConfig cfg;
    cfg.inRate = s.rate;
    cfg.lowHz = s.lowHz;
    cfg.highHz = s.highHz;
    cfg.pbtHz = s.pbtHz;
    cfg.mode = s.mode;
    cfg.audioRate = 48000;
    return solkat_demod_create(cfg, &why);
}

uint64_t imagesFor(solkat_demod q, double rate)
{
    return solkat_demod_reach(q) + static_cast<uint64_t>(std::ceil(kSettleSeconds * rate));
}

const uint8_t* bytesAt(const std::vector<int16_t>& r, uint64_t sample)
{
    return reinterpret_cast<const uint8_t*>(r.data() + 2 * sample);
}

// The images before the recording's first sample, as PlaybackRun::mirror
// feeds them.
void feedImages(solkat_demod q, const std::vector<int16_t>& r, uint64_t count, float* y)
{
    const uint64_t length = r.size() / 2;
    const MirrorSpan span = solkat_demod_mirror_at(q, 0, true, count, length);
    solkat_demod_mirror_block(q, SampleWord::S16, bytesAt(r, span.blockFrom), span.blockTo - span.blockFrom,
                              span.blockFrom);
    const auto end = static_cast<int64_t>(length);
    for (int64_t top = span.sourceHi; top >= span.sourceLo;) {
        int64_t at = std::max(span.sourceLo, top + 1 - static_cast<int64_t>(kBlock));
        if (top >= end) {
            at = std::max(at, end);
            solkat_demod_execute_mirrored(q, SampleWord::S16, nullptr, static_cast<size_t>(top + 1 - at), 0, y);
        } else {
            solkat_demod_execute_mirrored(q, SampleWord::S16, bytesAt(r, static_cast<uint64_t>(at)),
                                          static_cast<size_t>(top + 1 - at), static_cast<uint64_t>(at), y);
        }
        top = at - 1;
    }
}

// The chain fed `count` read samples.
void feedRead(solkat_demod q, const std::vector<int16_t>& r, uint64_t count, float* y)
{
    for (uint64_t at = 0; at < count; at += kBlock)
        solkat_demod_execute_words(q, SampleWord::S16, bytesAt(r, at),
                                   static_cast<size_t>(std::min<uint64_t>(kBlock, count - at)), y);
}

solkat_demod startedChain(benchmark::State& state, const Setup& s)
{
    solkat_demod q = chainFor(s);
    if (!q)
        state.SkipWithError("chain not created");
    return q;
}

// Sets q up for a span at the recording's first sample (on images) or
// inside it (on read samples), and feeds it what comes before the span.
void startOn(solkat_demod q, const Setup& s, bool images, std::vector<float>& y)
{
    const std::vector<int16_t>& r = recordingAt(s.rate);
    const uint64_t count = imagesFor(q, s.rate);
    y.resize(solkat_demod_max_output(q));
    if (images) {
        solkat_demod_start(q, 0, count, 0, 0);
        feedImages(q, r, count, y.data());
    } else {
        solkat_demod_start(q, 0, 0, count, 0);
        feedRead(q, r, count, y.data());
    }
    benchmark::DoNotOptimize(y.data());
}

// One chain started again and again: what the images cost beside as many
// read samples.
void restart(benchmark::State& state, bool images)
{
    const Setup& s = kSetups[state.range(0)];
    solkat_demod q = startedChain(state, s);
    if (!q)
        return;
    std::vector<float> y;
    for (auto _ : state)
        startOn(q, s, images, y);
    state.counters["samples"] = static_cast<double>(imagesFor(q, s.rate));
    state.SetLabel(s.name);
    solkat_demod_destroy(q);
}

// As a run does: the chain made (its filters designed, its buffers taken
// fresh from the system), set up and fed up to the span's first sample.
void firstSample(benchmark::State& state, bool images)
{
    const Setup& s = kSetups[state.range(0)];
    std::vector<float> y;
    for (auto _ : state) {
        solkat_demod q = startedChain(state, s);
        if (!q)
            return;
        startOn(q, s, images, y);
        solkat_demod_destroy(q);
    }
    state.SetLabel(s.name);
}

void restartOnImages(benchmark::State& state)
{
    restart(state, true);
}

void restartOnReadSamples(benchmark::State& state)
{
    restart(state, false);
}

void firstSampleAtRecordingsStart(benchmark::State& state)
{
    firstSample(state, true);
}

void firstSampleInsideRecording(benchmark::State& state)
{
    firstSample(state, false);
}

constexpr double kOutputRate = 2000000.0;
constexpr double kCentreHz = 7000000.0;
constexpr int kOutputs = 100;

// `seconds` of the recording's signals at `rate`, 16-bit I/Q, in a file;
// made once per length and rate.
std::string recordingFile(double seconds, double rate = kOutputRate)
{
    const std::string path = benchDir() + "/edge-" + std::to_string(std::lround(rate)) + "-"
                             + std::to_string(std::lround(seconds * 10)) + ".iq";
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return path;
    }
    const std::vector<int16_t>& r = recordingAt(rate);
    const auto n = static_cast<size_t>(seconds * rate);
    FILE* f = std::fopen(path.c_str(), "wb");
    for (size_t at = 0; at < n; at += r.size() / 2)
        std::fwrite(r.data(), 2 * sizeof(int16_t), std::min(r.size() / 2, n - at), f);
    std::fclose(f);
    return path;
}

long pageFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

struct Cost {
    double cpu = 0.0;
    long faults = 0;
};

// One file output of seconds [from, to) of `path` (recorded at `rate`),
// 2.8 kHz from the recording's 9 kHz carrier up, in `mode` (USB unless
// said), to its end.
Cost fileOutput(const std::string& path, int64_t from, int64_t to, double rate = kOutputRate, int64_t mode = 4)
{
    const std::string out = benchDir() + "/edge-out.wav";
    const double c0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const long f0 = pageFaults();
    SetPlaybackFile(path.c_str(), out.c_str(), 16, 0, from, to, (kCentreHz + 9000.0) / 1000.0,
                    (kCentreHz + 11800.0) / 1000.0, 0.0, kCentreHz, rate, mode);
    const double p0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    uint8_t status[8];
    while (GetOstrelFileOutputStatus(status) > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    const double polling = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - p0;
    return {cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - c0 - polling, pageFaults() - f0};
}

struct EdgeOutput {
    const char* name;
    double seconds; // of the recording
    int64_t from, to;
};
const EdgeOutput kEdgeOutputs[] = {
    {"whole 0.2 s recording", 0.2, 0, 1},
    {"last 0.2 s of a 10.2 s recording", 10.2, 10, 11},
};

// 100 outputs one after another, the first of them (the library's first
// run: its plans, its first buffers) done before.
void hundredEdgeOutputs(benchmark::State& state)
{
    const EdgeOutput& e = kEdgeOutputs[state.range(0)];
    const std::string path = recordingFile(e.seconds);
    SetAgcParameters(0, 0, -100, 20, 5, 100);
    fileOutput(path, e.from, e.to);
    Cost sum;
    for (auto _ : state) {
        Cost c;
        for (int i = 0; i < kOutputs; ++i) {
            const Cost one = fileOutput(path, e.from, e.to);
            c.cpu += one.cpu;
            c.faults += one.faults;
        }
        state.SetIterationTime(c.cpu);
        sum.cpu += c.cpu;
        sum.faults += c.faults;
    }
    const double outputs = kOutputs * static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_output"] = 1000.0 * sum.cpu / outputs;
    state.counters["faults_per_output"] = static_cast<double>(sum.faults) / outputs;
    state.SetLabel(e.name);
}

// A whole 1 s recording (both edges imaged) against second 5 of the 10.2 s
// one (a lead-in read), alternating: the ratio of their CPU times, at the
// rate and in the mode of the arguments, the AGC off.
void wholeSecondAgainstInside(benchmark::State& state)
{
    const auto rate = static_cast<double>(state.range(0));
    const int64_t mode = state.range(1);
    const std::string whole = recordingFile(1.0, rate), inside = recordingFile(10.2, rate);
    SetAgcParameters(0, 0, -100, 20, 5, 100);
    fileOutput(whole, 0, 1, rate, mode);
    fileOutput(inside, 5, 6, rate, mode);
    Cost edge, mid;
    for (auto _ : state) {
        const Cost a = fileOutput(whole, 0, 1, rate, mode), b = fileOutput(inside, 5, 6, rate, mode);
        edge.cpu += a.cpu;
        edge.faults += a.faults;
        mid.cpu += b.cpu;
        mid.faults += b.faults;
        state.SetIterationTime(a.cpu + b.cpu);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["whole_cpu_ms"] = 1000.0 * edge.cpu / n;
    state.counters["inside_cpu_ms"] = 1000.0 * mid.cpu / n;
    state.counters["whole_over_inside"] = edge.cpu / mid.cpu;
    state.counters["whole_faults"] = static_cast<double>(edge.faults) / n;
    state.counters["inside_faults"] = static_cast<double>(mid.faults) / n;
}

}

BENCHMARK(hundredEdgeOutputs)->DenseRange(0, std::size(kEdgeOutputs) - 1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// USB at 2 MS/s; AM and SAM at 96 kS/s
BENCHMARK(wholeSecondAgainstInside)
    ->Args({2000000, 4})
    ->Args({96000, 0})
    ->Args({96000, 1})
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(restartOnImages)->DenseRange(0, std::size(kSetups) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(restartOnReadSamples)->DenseRange(0, std::size(kSetups) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(firstSampleAtRecordingsStart)->DenseRange(0, std::size(kSetups) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(firstSampleInsideRecording)->DenseRange(0, std::size(kSetups) - 1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
