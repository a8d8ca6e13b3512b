// The multi-file waterfall's save: rows per second into "waterfall.png" for
// the largest picture the window accepts (2128 x 32787: a 2048-column
// waterfall of 32767 rows with its scales), through Qt's PNG writer at several
// zlib levels and through the program's own encoder, and the process's peak
// memory after the save. The picture is noise around a carrier, as
// a real waterfall is, so zlib has a realistic amount to do.
#include "multiwaterfall/imagegeometry.h"
#include "multiwaterfall/pngencoder.h"
#include "multiwaterfall/waterfallpng.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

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

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
