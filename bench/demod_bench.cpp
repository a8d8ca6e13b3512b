// Demodulation to file of a 2 MS/s 16-bit recording, per mode, through the
// C entries: the real-time factor is seconds of recording per second of
// wall time (the run is one worker thread; this thread only polls), and per
// second of CPU time of the process, which a busy machine does not inflate.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "solkat.h"

namespace {

constexpr double kRate = 2000000.0;
constexpr double kSeconds = 20.0;
constexpr double kCentreHz = 7000000.0;

std::string benchDir()
{
    const auto dir = std::filesystem::temp_directory_path() / "kavlor-demod-bench";
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A few AM carriers, an FM carrier and noise, 16-bit I/Q.
const std::string& recording()
{
    static const std::string path = [] {
        const std::string p = benchDir() + "/bench-2msps.iq";
        const auto n = static_cast<size_t>(kRate * kSeconds);
        std::vector<int16_t> data(2 * n);
        uint32_t seed = 12345;
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            std::complex<double> x = 0.1 * (1 + 0.5 * std::cos(2 * M_PI * 400 * t)) * std::polar(1.0, 2 * M_PI * 150000 * t);
            x += 0.1 * std::polar(1.0, 2 * M_PI * -300000 * t + 3.0 * std::sin(2 * M_PI * 1000 * t));
            x += 0.05 * std::polar(1.0, 2 * M_PI * 601000 * t);
            seed = seed * 1664525u + 1013904223u;
            const double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.01;
            data[2 * i] = static_cast<int16_t>(std::lround((x.real() + noise) * 32767 * 0.5));
            data[2 * i + 1] = static_cast<int16_t>(std::lround((x.imag() - noise) * 32767 * 0.5));
        }
        FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(data.data(), sizeof(int16_t), data.size(), f);
        std::fclose(f);
        return p;
    }();
    return path;
}

struct ModeSetup {
    int64_t mode;
    double lowKHz, highKHz;
};

// mode number, then the passband around a signal of the recording
const ModeSetup kSetups[] = {
    {0, 7145.0, 7155.0},   // AM
    {1, 7145.0, 7155.0},   // SAM
    {2, 6694.0, 6706.0},   // NFM
    {3, 6900.0, 7100.0},   // WFM
    {4, 7600.5, 7603.3},   // USB
    {5, 7598.7, 7601.5},   // LSB
};

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

void demodToFile(benchmark::State& state)
{
    const ModeSetup& s = kSetups[state.range(0)];
    const std::string& in = recording();
    const std::string out = benchDir() + "/bench-out.wav";
    SetAgcParameters(1, 0, -100, 20, 5, 100);
    double cpu = 0.0, wall = 0.0;
    for (auto _ : state) {
        const double c0 = processCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        SetPlaybackFile(in.c_str(), out.c_str(), 16, 0, 0, static_cast<int64_t>(kSeconds), s.lowKHz, s.highKHz, 0,
                        kCentreHz, kRate, s.mode);
        uint8_t status[8];
        while (GetOstrelFileOutputStatus(status) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(took);
        wall += took;
        cpu += processCpuSeconds() - c0;
    }
    state.counters["realtime_x"] = kSeconds * static_cast<double>(state.iterations()) / wall;
    state.counters["realtime_x_cpu"] = kSeconds * static_cast<double>(state.iterations()) / cpu;
    state.SetLabel(std::string("mode ") + std::to_string(s.mode));
}

}

BENCHMARK(demodToFile)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
