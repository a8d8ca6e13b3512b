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
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "demod/demodchain.h"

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

}

BENCHMARK(restartOnImages)->DenseRange(0, std::size(kSetups) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(restartOnReadSamples)->DenseRange(0, std::size(kSetups) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(firstSampleAtRecordingsStart)->DenseRange(0, std::size(kSetups) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(firstSampleInsideRecording)->DenseRange(0, std::size(kSetups) - 1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
