// The multi-file waterfall's save: rows per second into "waterfall.png" for
// the largest picture the window accepts (2128 x 32787: a 2048-column
// waterfall of 32767 rows with its scales), through Qt's PNG writer at several
// zlib levels and through the program's own encoder, and the process's peak
// memory after the save. The picture is noise around a carrier, as
// a real waterfall is, so zlib has a realistic amount to do.
#include "dsp/solkatcalls.h"
#include "offscreenbenchmain.h"
#include "peakmemory.h"
#include "multiwaterfall/imagegeometry.h"
#include "multiwaterfall/listedrecording.h"
#include "multiwaterfall/multiwaterfallrun.h"
#include "multiwaterfall/pngencoder.h"
#include "multiwaterfall/timeaxis.h"
#include "multiwaterfall/waterfallpng.h"
#include "testgen/formatwriter.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

using namespace multiwaterfall;

namespace {

QImage waterfallLike(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    uint32_t s = 1;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            s = s * 1664525u + 1013904223u;
            const uint32_t level = 20 + (s >> 28);  // dark noise, 16 levels
            row[x] = 0xff000000u | (level / 2) << 16 | level << 8 | (level * 2);
        }
        for (int x = width / 3; x < width / 3 + 3; ++x)
            row[x] = 0xffffff40u;
    }
    return img;
}

const QImage& picture()
{
    static const QImage img = waterfallLike(2048 + int(kRightHeaderWidth), 32767 + int(kTopHeaderHeight));
    return img;
}

long peakKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Encoding alone, into memory, at zlib level `state.range(0)`.
void BM_PngEncodeLevel(benchmark::State& state)
{
    const QImage& img = picture();
    const int level = int(state.range(0));
    int quality = 100;
    while (quality > 0 && (100 - quality) * 9 / 91 < level)
        --quality;
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(quality);
        writer.write(img);
        bytes = buffer.size();
    }
    state.counters["rows/s"] = benchmark::Counter(double(img.height()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_PngEncodeLevel)->Arg(0)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's own encoder, into memory, at zlib level `state.range(0)` with
// every row filtered as `state.range(1)` (0 None, 2 Up).
void BM_PngEncoder(benchmark::State& state)
{
    const QImage& img = picture();
    const PngEncoding encoding{int(state.range(0)), PngRowFilter(state.range(1))};
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (const QString error = writePng(img, buffer, encoding); !error.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
        bytes = buffer.size();
    }
    state.counters["rows/s"] = benchmark::Counter(double(img.height()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_PngEncoder)
    ->Args({1, 0})
    ->Args({1, 2})
    ->Args({3, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The save as the window does it: temporary file, flush, rename.
void BM_SaveWaterfallPng(benchmark::State& state)
{
    const QImage& img = picture();
    QTemporaryDir dir;
    for (auto _ : state) {
        const SaveResult r = saveWaterfallPng(img, dir.path());
        if (!r.ok())
            state.SkipWithError(r.error.toStdString().c_str());
    }
    state.counters["rows/s"] = benchmark::Counter(double(img.height()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak MiB"] = double(peakKiB()) / 1024;
}
BENCHMARK(BM_SaveWaterfallPng)->Unit(benchmark::kMillisecond)->UseRealTime();

// Recordings for a whole run: three of 6 hours each at 192 kHz, 16 bits,
// starting 8 hours apart (RF64: a few seconds of carrier, the rest a sparse
// file's zeros, so they cost no disk). Made once; their folder goes at exit.
struct LongRecordings {
    QTemporaryDir dir;
    std::vector<ListedRecording> list;
    int64_t seconds = 0;
};

const LongRecordings& longRecordings()
{
    static const std::unique_ptr<LongRecordings> r = [] {
        auto made = std::make_unique<LongRecordings>();
        constexpr int64_t kHours = 6;
        for (int i = 0; i < 3; ++i) {
            testgen::RecordingParams p;
            p.format = "sdrconsolerf64";
            p.fileName = "night-" + std::to_string(i) + ".wav";
            p.sampleRate = 192000;
            p.centerFreqHz = 7100000;
            p.startUnix = 1700000000 + i * 8 * 3600;
            p.seconds = 5;
            p.signal.offsetHz = 30000;
            p.signal.noiseRms = 0.001;
            p.sparseDataBytes = uint64_t(kHours) * 3600 * 192000 * 4;
            const auto g = testgen::writeRecording(p, made->dir.path().toStdString());
            if (auto listed = openListed(g.path)) {
                made->seconds += listed->seconds;
                made->list.push_back(*listed);
            }
        }
        return made;
    }();
    return *r;
}

// A whole run as the window makes it, polled every millisecond instead of by
// the window's 100 ms timer: 2048 columns, `state.range(0)` seconds per line,
// FFT `state.range(1)`, then the time scale and the save (into memory here);
// with the resident memory the run added at its peak.
void BM_WholeRun(benchmark::State& state)
{
    const LongRecordings& recordings = longRecordings();
    if (recordings.list.size() != 3) {
        state.SkipWithError("the recordings could not be made");
        return;
    }
    const ImageGeometry geometry = geometryOf(recordings.list, 2048, state.range(0));
    int64_t lines = 0;
    for (const ListedRecording& r : recordings.list)
        lines += (r.seconds + geometry.secsPerLine - 1) / geometry.secsPerLine;
    double saveSeconds = 0;
    double peakMiB = 0;
    for (auto _ : state) {
        const benchmem::PeakMemory memory;
        MultiWaterfallRun run(recordings.list, geometry, {int32_t(state.range(1)), -120, -40});
        if (const QString refused = run.start(); !refused.isEmpty()) {
            state.SkipWithError(refused.toStdString().c_str());
            return;
        }
        bool completion = false;
        while (!run.finished()) {
            if (dsp::GetFftBackgroundTaskDone() > 0)
                completion = true;
            run.step(completion);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto saveStart = std::chrono::steady_clock::now();
        drawTimeAxis(run.composed(), timeAxisMarks(geometry.firstTimestamp, geometry.secsPerLine, geometry.imageHeight),
                     geometry.imageWidth, geometry.imageHeight);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        writePng(run.composed(), buffer, kPngEncoding);
        saveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - saveStart).count();
        peakMiB = std::max(peakMiB, memory.growthMiB());
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["recording h/s"] =
        benchmark::Counter(double(recordings.seconds) / 3600, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["rows"] = double(geometry.imageHeight);
    state.counters["save s"] = saveSeconds / double(state.iterations());
    state.counters["peak MiB"] = peakMiB;
}
BENCHMARK(BM_WholeRun)
    ->Args({15, 8192})
    ->Args({60, 8192})
    ->Args({15, 1048576})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
