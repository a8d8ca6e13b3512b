// The main window's waterfall load as a user meets it: from choosing a
// one-hour recording (ShowFile) to the hand-over of its last row, with the
// 250 ms tick driven every 2 ms so its period does not hide the figure, and
// with reading the same blocks of the same file alone as the baseline, in one
// run, cold (the file's pages dropped with posix_fadvise) and warm. The window
// is shown and idle before the choice, as a user's is.
// Per load: seconds of wall time per hour of recording (s/h), the baseline's
// (alone_s/h) and their ratio, rows per second, the time to the first painted
// row and the longest stall of the GUI thread, seen as the largest gap between
// the ticks of a 5 ms probe timer, and the peak resident memory the load
// adds (peak_MiB). Three repetitions; their medians hold.
//
// BM_FirstLoad is the first load of its FFT length in the process (after a
// load at 8192 points), once: with
// XDG_CACHE_HOME pointing to an empty folder it is the length's first use
// (the plan estimated, measured meanwhile), with the folder a first use left
// behind, a load with stored wisdom. Run each case in a process of its own,
// e.g. --benchmark_filter='BM_FirstLoad/2000000/524288/1$'. plan_at_row0 is
// the plan's state when the first row was seen (1 measuring or queued,
// 3 measured).
//
// The recordings are SDR Console RF64 files (a plain WAV cannot declare the
// 28.8 GB of an hour at 2 MS/s) of 16-bit I/Q holding a tone in noise.
// The 48 kHz one holds real samples throughout (691 MB). The 2 MS/s one
// (28.8 GB) holds real samples only where the load reads (the FFT block at
// the start of each second, 2 MiB at 524288 points) and is sparse elsewhere.
//
// Also: painting the full waterfall canvas (736 x 771 pixels from a
// 2048-column picture of a day), as every repaint while scrolling does.
#include <benchmark/benchmark.h>

#include "offscreenbenchmain.h"
#include "pagecache.h"
#include "peakmemory.h"

#include "app/app.h"
#include "common/fftplanner.h"
#include "dsp/waterfallowner.h"
#include "mainwindow/folderitem.h"
#include "mainwindow/mainwindow.h"
#include "recording/recordingfileclass.h"
#include "testgen/formatwriter.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kHourSeconds = 3600;
// Real samples at the start of each second: at least this many, more for a
// longer FFT asked for (the file is then written again).
constexpr int kRealSamplesAtLeast = 65536;

struct HourRecording {
    std::filesystem::path path;
    uint64_t dataStart = 0;
    uint64_t bytesPerSecond = 0;
    uint64_t dataBytes = 0;
    int realSamples = 0;
};

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A tone at a quarter of the rate in noise, 16-bit I/Q, n samples.
std::vector<int16_t> toneBlock(int n)
{
    std::vector<int16_t> iq(2 * static_cast<size_t>(n));
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 300.0);
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        const double phase = 0.5 * M_PI * static_cast<double>(i);
        iq[2 * i] = static_cast<int16_t>(std::lround(8000.0 * std::cos(phase) + noise(random)));
        iq[2 * i + 1] = static_cast<int16_t>(std::lround(8000.0 * std::sin(phase) + noise(random)));
    }
    return iq;
}

// Writes n real samples at the start of every second of h (through the whole
// file when the blocks touch).
void writeRealSamples(HourRecording& h, int n)
{
    const std::vector<int16_t> block = toneBlock(n);
    const int fd = ::open(h.path.c_str(), O_WRONLY);
    if (fd < 0)
        throw std::runtime_error("cannot write " + h.path.string());
    const uint64_t end = h.dataStart + h.dataBytes;
    for (uint64_t s = 0; s < kHourSeconds; ++s) {
        const uint64_t at = h.dataStart + s * h.bytesPerSecond;
        const auto bytes = static_cast<size_t>(std::min<uint64_t>(block.size() * 2, end - at));
        if (::pwrite(fd, block.data(), bytes, static_cast<off_t>(at)) != static_cast<ssize_t>(bytes))
            throw std::runtime_error("cannot write " + h.path.string());
    }
    ::fsync(fd);
    ::close(fd);
    h.realSamples = n;
}

// One hour at `rate`, written once per run: the header declares the hour,
// real samples for an FFT of `fft` points lie at the start of every second.
const HourRecording& hourAt(uint32_t rate, int fft)
{
    static std::map<uint32_t, HourRecording> made;
    const int real = std::max(fft, kRealSamplesAtLeast);
    auto found = made.find(rate);
    if (found != made.end()) {
        if (found->second.realSamples < real)
            writeRealSamples(found->second, real);
        return found->second;
    }
    testgen::RecordingParams p;
    p.format = "sdrconsolerf64";
    p.sampleRate = rate;
    p.sample.bits = 16;
    p.seconds = 0.01;
    p.centerFreqHz = 7100000;
    p.sparseDataBytes = uint64_t(kHourSeconds) * rate * 4;
    const testgen::GeneratedRecording g =
        testgen::writeRecording(p, scratch().path().toStdString() + "/" + std::to_string(rate));
    HourRecording h{g.path, g.dataStart, g.bytesPerSecond, g.dataBytes, 0};
    writeRealSamples(h, real);
    return made.emplace(rate, h).first->second;
}

void readIntoCache(const HourRecording& h, size_t blockBytes)
{
    std::vector<char> b(blockBytes);
    const int fd = ::open(h.path.c_str(), O_RDONLY);
    for (uint64_t s = 0; s < kHourSeconds; ++s)
        (void)!::pread(fd, b.data(), b.size(), static_cast<off_t>(h.dataStart + s * h.bytesPerSecond));
    ::close(fd);
}

// The file's pages dropped (cold) or read into the page cache (warm).
void prepareCache(const HourRecording& h, size_t blockBytes, bool cold)
{
    if (cold)
        dropPages(h.path);
    else
        readIntoCache(h, blockBytes);
}

// The baseline: the same blocks of the same file read in one thread [s].
double readBlocksAlone(const HourRecording& h, size_t blockBytes)
{
    std::vector<char> b(blockBytes);
    QElapsedTimer clock;
    clock.start();
    const int fd = ::open(h.path.c_str(), O_RDONLY);
    for (uint64_t s = 0; s < kHourSeconds; ++s)
        benchmark::DoNotOptimize(
            ::pread(fd, b.data(), b.size(), static_cast<off_t>(h.dataStart + s * h.bytesPerSecond)));
    ::close(fd);
    return static_cast<double>(clock.nsecsElapsed()) * 1e-9;
}

// Selects the pop-up's row of `fft`; a length the pop-up lacks is added as
// its last row first, so the load is made as the user's would be.
void selectFftLength(MainWindow& w, int64_t fft)
{
    XPopupMenu& popup = w.PopupMenuFftLength();
    for (int64_t i = 0; i < popup.listCount(); ++i)
        if (popup.rowText(i) == QString::number(fft)) {
            popup.setListIndex(i);
            return;
        }
    popup.addRow(QString::number(fft));
    popup.setListIndex(popup.listCount() - 1);
    if (popup.rowText(popup.listIndex()) != QString::number(fft))
        throw std::runtime_error("no FFT row " + std::to_string(fft));
}

struct LoadFigures {
    double seconds = 0;     // choosing to hand-over
    double firstRowMs = -1; // the first painted row seen
    double stallMs = 0;     // the GUI thread's longest gap between probe ticks
    double peakMiB = 0;     // resident memory the load added at its peak
    int planAtFirstRow = -1; // the FFT plan's state then (solkat::FftPlanState)
};

// One load of the hour in a shown window, Timer1 driven every 2 ms.
LoadFigures loadOnce(MainWindow& w, const HourRecording& h, int fft)
{
    LoadFigures f;
    const benchmem::PeakMemory memory;
    QElapsedTimer clock;
    clock.start();
    w.ShowFile(makeFolderItem(h.path), 0);
    if (!w.recordingProcessWaterfallThread)
        throw std::runtime_error("the load did not start");
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        w.Timer1_Action();
        if (!w.recordingProcessWaterfallThread)
            loop.quit();
    });
    // The probe: the GUI thread's longest stall, and the first row that the
    // library has painted into the picture (row 0 turns non-black).
    QTimer probe;
    probe.setInterval(5);
    qint64 lastProbe = 0, longest = 0, firstRow = -1;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastProbe);
        lastProbe = now;
        if (firstRow < 0 && w.waterfallPicture) {
            const auto* row0 = reinterpret_cast<const uint32_t*>(w.waterfallPicture->constBits());
            if (std::any_of(row0, row0 + 2048, [](uint32_t p) { return (p & 0xFFFFFF) != 0; })) {
                firstRow = now;
                f.planAtFirstRow = static_cast<int>(solkat::fftPlanState(fft));
            }
        }
    });
    tick.start();
    probe.start();
    lastProbe = clock.nsecsElapsed();
    loop.exec();
    // The hand-over's own tick (the dB copy) ends the loop before the probe
    // could see it: the stretch since the last probe counts too.
    longest = std::max(longest, clock.nsecsElapsed() - lastProbe);
    f.seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    if (w.currentRecordingFile->numberSeconds != kHourSeconds)
        throw std::runtime_error("the recording did not read as an hour");
    f.firstRowMs = firstRow < 0 ? -1.0 : static_cast<double>(firstRow) * 1e-6;
    f.stallMs = static_cast<double>(longest) * 1e-6;
    f.peakMiB = memory.growthMiB();
    return f;
}

// One load as the user makes it, after reading the same blocks alone from the
// same cache state, so the ratio compares the two under the same load of the
// machine: [s] of reading alone. Timed in `state` unless null.
double readThenLoad(benchmark::State* state, const HourRecording& h, int64_t fft, bool cold, LoadFigures& f)
{
    const size_t blockBytes = static_cast<size_t>(fft) * 4;
    if (state)
        state->PauseTiming();
    prepareCache(h, blockBytes, cold);
    const double aloneSeconds = readBlocksAlone(h, blockBytes);
    dsp::WaterfallOwner::instance().resetForTesting();
    auto w = std::make_unique<MainWindow>();
    w->build();
    selectFftLength(*w, fft);
    // The user sees the window, laid out and painted, before choosing.
    w->show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    prepareCache(h, blockBytes, cold);
    if (state)
        state->ResumeTiming();
    f = loadOnce(*w, h, static_cast<int>(fft));
    if (state) {
        state->SetIterationTime(f.seconds);
        state->PauseTiming();
    }
    w.reset();
    if (state)
        state->ResumeTiming();
    return aloneSeconds;
}

void reportLoad(benchmark::State& state, const LoadFigures& f, double aloneSeconds)
{
    state.counters["s/h"] = f.seconds;
    state.counters["alone_s/h"] = aloneSeconds;
    state.counters["ratio"] = aloneSeconds > 0 ? f.seconds / aloneSeconds : 0;
    state.counters["rows/s"] = f.seconds > 0 ? kHourSeconds / f.seconds : 0;
    state.counters["firstRow_ms"] = f.firstRowMs;
    state.counters["maxStall_ms"] = f.stallMs;
    state.counters["peak_MiB"] = f.peakMiB;
}

// Arguments: sample rate, FFT length, cold (1) or warm (0).
void BM_LoadHour(benchmark::State& state)
{
    const auto rate = static_cast<uint32_t>(state.range(0));
    const int64_t fft = state.range(1);
    const bool cold = state.range(2) != 0;
    App app;
    app.startUp();
    LoadFigures f;
    double aloneSeconds = 0;
    try {
        const HourRecording& h = hourAt(rate, static_cast<int>(fft));
        for (auto _ : state)
            aloneSeconds = readThenLoad(&state, h, fft, cold, f);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    reportLoad(state, f, aloneSeconds);
}

// The first load of its length in this process, after one at kWarmUpFft;
// arguments as BM_LoadHour.
constexpr int64_t kWarmUpFft = 8192;

void BM_FirstLoad(benchmark::State& state)
{
    const auto rate = static_cast<uint32_t>(state.range(0));
    const int64_t fft = state.range(1);
    const bool cold = state.range(2) != 0;
    App app;
    app.startUp();
    LoadFigures f;
    double aloneSeconds = 0;
    try {
        const HourRecording& h = hourAt(rate, static_cast<int>(fft));
        const auto s = solkat::fftPlanState(static_cast<int>(fft));
        if (s != solkat::FftPlanState::None && s != solkat::FftPlanState::Estimated)
            throw std::runtime_error("the length was used before in this process: run the case alone");
        // A load at another length first, as a user's session has had: what
        // the first load of a process sets up once does not count here.
        // Its measurement plans the offered lengths ahead (from the wisdom
        // where it holds them), as in the program.
        LoadFigures before;
        readThenLoad(nullptr, h, kWarmUpFft, false, before);
        solkat::fftPlanAwaitMeasurement(kWarmUpFft);
        for (auto _ : state)
            aloneSeconds = readThenLoad(&state, h, fft, cold, f);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    reportLoad(state, f, aloneSeconds);
    state.counters["plan_at_row0"] = f.planAtFirstRow;
}

void loadCases(benchmark::internal::Benchmark* b)
{
    for (int cold : {1, 0}) {
        b->Args({48000, 8192, cold});
        b->Args({2000000, 8192, cold});
        b->Args({2000000, 65536, cold});
        b->Args({2000000, 131072, cold});
        b->Args({2000000, 524288, cold});
    }
}

void firstLoadCases(benchmark::internal::Benchmark* b)
{
    for (int cold : {1, 0})
        for (int fft : {131072, 524288})
            b->Args({2000000, fft, cold});
}

// One repaint of the whole canvas at design size, from a day-long picture
// scrolled to its middle (the area-averaged scaling of 2048 columns to 736).
void BM_PaintFullCanvas(benchmark::State& state)
{
    App app;
    app.startUp();
    dsp::WaterfallOwner::instance().resetForTesting();
    MainWindow w;
    w.build();
    const int64_t rows = state.range(0);
    if (!w.CreateBitmapPicture(2048, rows, 8192, 48000)) {
        state.SkipWithError("no picture");
        return;
    }
    auto* pixels = const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(w.waterfallPicture->constBits()));
    std::mt19937 random(3);
    for (int64_t i = 0; i < rows * 2048; ++i)
        pixels[i] = 0xFF000000u | (random() & 0x3F3FFFu);
    w.SetScrollBar();
    w.ScrollBarVertical().setValue64(rows / 2);
    QImage canvas(w.CanvasWaterfall().width(), w.CanvasWaterfall().height(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter g(&canvas);
        w.CanvasWaterfall_Paint(g);
    }
    state.counters["px"] = double(canvas.width()) * canvas.height();
}

}  // namespace

BENCHMARK(BM_FirstLoad)
    ->Apply(firstLoadCases)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(1);
BENCHMARK(BM_LoadHour)
    ->Apply(loadCases)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_PaintFullCanvas)->Arg(3600)->Arg(86400)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
