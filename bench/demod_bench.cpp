// Demodulation to file of a 2 MS/s 16-bit recording, per mode, through the
// C entries: the whole file-output path (read, convert, mix, decimate,
// filter, demodulate, AGC, resample to 48 kHz, WAV write) on the library's
// one worker thread. The real-time factor is seconds of recording per second
// of wall time, and per second of CPU time (the start call and the library's
// threads, not this thread's polling), which a busy machine does not inflate.
//
// The same recording through the offscreen main window's DemodToFile, per
// mode: the real-time factor to the progress window closing (what a user
// waits for), beside the library's own factor in the same run (the end of
// the output, seen by a thread polling the library every millisecond); the
// difference is what the window adds (its 200 ms poll).
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "mainwindow/mainwindow.h"
#include "offscreenbenchmain.h"
#include "recording/recordingfileclass.h"

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "benchrun.h"
#include "solkat.h"

namespace {

constexpr double kRate = 2000000.0;
constexpr double kSeconds = 20.0;
constexpr double kCentreHz = 7000000.0;

// A few AM carriers, an FM carrier and noise, 16-bit I/Q; made once per run.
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
    const char* name;
    int64_t mode;
    double lowKHz, highKHz, pbtKHz;
};

// mode number, then the passband around a signal of the recording; CW as the
// program sends it: the edges of a 500 Hz filter on the 7601 kHz carrier moved
// by the 700 Hz tone, the tone as passband tuning. USB20k: a 20 kHz USB range,
// whose steep edge at the carrier reference makes the longest channel filter
// (against the 2.8 kHz USB above).
const ModeSetup kSetups[] = {
    {"AM", 0, 7145.0, 7155.0, 0.0},   {"SAM", 1, 7145.0, 7155.0, 0.0}, {"NFM", 2, 6694.0, 6706.0, 0.0},
    {"WFM", 3, 6900.0, 7100.0, 0.0},  {"USB", 4, 7600.5, 7603.3, 0.0}, {"LSB", 5, 7598.7, 7601.5, 0.0},
    {"CWU", 4, 7600.3, 7600.8, 0.7},   {"CWL", 5, 7601.2, 7601.7, -0.7}, {"USB20k", 4, 7600.5, 7620.5, 0.0},
};

void demodToFile(benchmark::State& state)
{
    const ModeSetup& s = kSetups[state.range(0)];
    const std::string& in = recording();
    const std::string out = benchDir() + "/bench-out.wav";
    SetAgcParameters(1, 0, -100, 20, 5, 100);
    double cpu = 0.0, wall = 0.0;
    for (auto _ : state) {
        const double c0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const auto t0 = std::chrono::steady_clock::now();
        SetPlaybackFile(in.c_str(), out.c_str(), 16, 0, 0, static_cast<int64_t>(kSeconds), s.lowKHz, s.highKHz, s.pbtKHz,
                        kCentreHz, kRate, s.mode);
        // the start (filter design) counts, the polling does not
        const double p0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        uint8_t status[8];
        while (GetOstrelFileOutputStatus(status) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double polling = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - p0;
        state.SetIterationTime(took);
        wall += took;
        cpu += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - c0 - polling;
    }
    state.counters["realtime_x"] = kSeconds * static_cast<double>(state.iterations()) / wall;
    state.counters["realtime_x_cpu"] = kSeconds * static_cast<double>(state.iterations()) / cpu;
    state.SetLabel(s.name);
}

// The main window's fields per mode, as a user marks them: the same signals;
// CW on the range centred on the 7601 kHz carrier (the window maps it).
struct WindowSetup {
    const char* name;
    int64_t modeRow; // the mode pop-up's row
    const char *low, *high;
};
const WindowSetup kWindowSetups[] = {
    {"AM", 0, "7145", "7155"},    {"SAM", 1, "7145", "7155"},   {"NFM", 2, "6694", "6706"},
    {"WFM", 3, "6900", "7100"},   {"USB", 4, "7600.5", "7603.3"}, {"LSB", 5, "7598.7", "7601.5"},
    {"CWU", 6, "7600.75", "7601.25"}, {"CWL", 7, "7600.75", "7601.25"},
};

void demodToFileFromMainWindow(benchmark::State& state)
{
    const WindowSetup& s = kWindowSetups[state.range(0)];
    // Made once and never destroyed: the application goes first at exit.
    static MainWindow* const w = [] {
        auto m = std::make_unique<MainWindow>();
        m->build();
        auto r = std::make_shared<RecordingFileClass>();
        r->file = std::filesystem::path(recording());
        r->numberSeconds = static_cast<int64_t>(kSeconds);
        r->bits_per_sample = 16;
        r->dataStartPositon = 0;
        r->CenterFreq = static_cast<int64_t>(kCentreHz);
        r->samples_per_sec = static_cast<int64_t>(kRate);
        m->currentRecordingFile = r;
        m->demodDirectory = std::filesystem::path(benchDir());
        return m.release();
    }();
    w->TextFieldSecStart().setText("0");
    w->TextFieldSecEnd().setText(QString::number(kSeconds));
    w->TextFieldDemodStart().setText(s.low);
    w->TextFieldDemodEnd().setText(s.high);
    w->TextFieldPBT().setText("0");
    w->PopupMenuMode().setListIndex(s.modeRow);
    double wall = 0.0, library = 0.0;
    for (auto _ : state) {
        std::atomic<bool> started{false}, done{false};
        std::atomic<int64_t> endNs{0};
        const auto t0 = std::chrono::steady_clock::now();
        // The library's own end: the first poll after the start that reports it.
        std::thread watcher([&] {
            uint8_t status[8];
            while (!done.load()) {
                const int64_t left = GetOstrelFileOutputStatus(status);
                if (left > 0)
                    started.store(true);
                else if (started.load() && endNs.load() == 0)
                    endNs.store(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now() - t0).count());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        w->DemodToFile(QStringLiteral("bench-window.wav"), false, QString());
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        done.store(true);
        watcher.join();
        if (endOnMessage(state))
            break;
        state.SetIterationTime(took);
        wall += took;
        library += endNs.load() > 0 ? 1e-9 * static_cast<double>(endNs.load()) : took;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["realtime_x_window"] = kSeconds * n / wall;
    state.counters["realtime_x_library"] = kSeconds * n / library;
    state.counters["window_adds_ms"] = 1000.0 * (wall - library) / n;
    state.SetLabel(s.name);
}

}

BENCHMARK(demodToFile)->DenseRange(0, std::size(kSetups) - 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(demodToFileFromMainWindow)
    ->DenseRange(0, std::size(kWindowSetups) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
