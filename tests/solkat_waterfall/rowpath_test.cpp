// The per-row path of the waterfall measured against plain references: the
// sample conversion, the fast level (10 log10), the levels per column of
// every column layout, and rows painted by many threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "common/calibration.h"
#include "common/samples.h"
#include "iqblocks.h"
#include "waterfall/colormap.h"
#include "waterfall/fftworker.h"
#include "waterfall/tenlog10.h"
#include "waterfall/waterfallview.h"

namespace {

using solkat::SampleWord;

// The plain quotient of each word, computed in double.
double referenceValue(SampleWord w, const uint8_t* p)
{
    switch (w) {
    case SampleWord::U8: return (p[0] - 128) / 128.0;
    case SampleWord::S16: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return v / 32768.0;
    }
    case SampleWord::S24: {
        int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
        if (v & 0x800000)
            v -= 0x1000000;
        return v / 8388608.0;
    }
    case SampleWord::S32: {
        int32_t v;
        std::memcpy(&v, p, 4);
        return v / 2147483648.0;
    }
    case SampleWord::F32: {
        float v;
        std::memcpy(&v, p, 4);
        return v;
    }
    case SampleWord::Invalid: break;
    }
    return 0.0;
}

// Bytes covering each word's extremes, zero and a pseudo-random rest.
std::vector<uint8_t> sampleBytes(size_t bytes, uint32_t seed)
{
    std::vector<uint8_t> b(bytes);
    const uint8_t edges[] = {0x00, 0xff, 0x80, 0x7f, 0x01, 0xfe};
    for (size_t i = 0; i < bytes; ++i) {
        seed = seed * 1664525u + 1013904223u;
        b[i] = i < 48 ? edges[(i / 4 + i) % 6] : static_cast<uint8_t>(seed >> 24);
    }
    return b;
}

TEST(SampleConversion, EveryWordEqualsItsQuotientAndTheWindowedPassMatches)
{
    struct Case {
        const char* name;
        SampleWord word;
    } cases[] = {{"u8", SampleWord::U8},
                 {"s16", SampleWord::S16},
                 {"s24", SampleWord::S24},
                 {"s32", SampleWord::S32},
                 {"f32", SampleWord::F32}};
    for (const auto& c : cases) {
        const size_t wordBytes = solkat::complexSampleBytes(c.word) / 2;
        for (size_t count : {size_t(1), size_t(3), size_t(7), size_t(64), size_t(1027)}) {
            SCOPED_TRACE(std::string(c.name) + " x " + std::to_string(count));
            auto bytes = sampleBytes(2 * count * wordBytes, static_cast<uint32_t>(count));
            if (c.word == SampleWord::F32) // finite floats only: NaN never equals itself
                for (size_t j = 0; j < 2 * count; ++j) {
                    const float f = static_cast<float>(j % 17) / 8.0f - 1.0f;
                    std::memcpy(bytes.data() + 4 * j, &f, 4);
                }
            std::vector<std::complex<float>> plain(count);
            std::vector<std::complex<float>> windowed(count);
            std::vector<float> window(count);
            for (size_t i = 0; i < count; ++i)
                window[i] = 0.25f + static_cast<float>(i % 5) * 0.125f;
            solkat::convertSamples(c.word, bytes.data(), count, plain.data());
            solkat::convertSamplesWindowed(c.word, bytes.data(), count, window.data(), windowed.data());
            int wrong = 0;
            for (size_t i = 0; i < count; ++i) {
                const float re = static_cast<float>(referenceValue(c.word, bytes.data() + 2 * i * wordBytes));
                const float im = static_cast<float>(referenceValue(c.word, bytes.data() + (2 * i + 1) * wordBytes));
                wrong += plain[i] != std::complex<float>(re, im);
                wrong += windowed[i] != std::complex<float>(re * window[i], im * window[i]);
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// The fast level must sit far below what anyone could see or count: a colour
// step (the default 150 dB range over 1024 colours, 0.15 dB) and the
// histogram's 1 dB bins.
TEST(FastLevel, WithinAThousandthOfADecibelEverywhere)
{
    constexpr double kTolerance = 1e-3;
    double worst = 0.0;
    auto check = [&](float p) {
        const double err = std::fabs(solkat::tenLog10(p) - 10.0 * std::log10(static_cast<double>(p)));
        worst = std::max(worst, err);
    };
    for (double e = -20.0; e <= 12.0; e += 0.001)
        check(static_cast<float>(std::pow(10.0, e)));
    for (int k = -66; k <= 40; ++k) { // either side of every power of two in range
        const float two = std::ldexp(1.0f, k);
        check(two);
        check(std::nextafter(two, 0.0f));
        check(std::nextafter(two, 1e30f));
    }
    EXPECT_LT(worst, kTolerance);
    EXPECT_LT(kTolerance * 100, 150.0 / 1023.0);
}

// Whether `got` is the level of a column as the view defines it, in double.
bool isReferenceLevel(float got, const float* power, int from, int to)
{
    double peak = 1e-20;
    for (int b = from; b < to; ++b)
        if (power[b] > peak) // NaN is passed over
            peak = power[b];
    if (std::isinf(peak)) // an infinite power reads as a finite, very high level
        return std::isfinite(got) && got > 300.0f;
    const double level = std::max(10.0 * std::log10(peak) + solkat::kDbmAtFullScale, solkat::kFloorDbm);
    return std::fabs(got - level) < 1e-3;
}

struct Layout {
    const char* name;
    int n;
    int width;
    int pixelBytes; // 4: the RGB32 rows; 8: the general path
};

// Columns spanning the whole transform: bins [c * r, (c + 1) * r) when there
// are r bins per column, else the bin nearest the column's centre.
std::pair<int, int> columnBins(const Layout& l, int c)
{
    if (l.n >= l.width)
        return {c * (l.n / l.width), (c + 1) * (l.n / l.width)};
    const double perCol = static_cast<double>(l.n) / l.width;
    const double base = -l.n / 2.0 + (l.n / 2) + 0.5;
    const int b = std::clamp(static_cast<int>(std::floor(base + perCol * c + perCol / 2)), 0, l.n - 1);
    return {b, b + 1};
}

class ColumnLevels : public ::testing::TestWithParam<Layout> {};

TEST_P(ColumnLevels, MatchTheReferenceAndTheirPixels)
{
    const Layout& l = GetParam();
    std::vector<float> power = wftest::randomPowers(static_cast<size_t>(l.n), 99, 0.05f); // 0 ... -205 dB
    // What a broken recording can bring: silence, NaN, infinity, tiny values.
    const float odd[] = {0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         1e-30f, std::numeric_limits<float>::denorm_min()};
    for (size_t i = 0; i < 5; ++i)
        power[(i * 37 + 5) % power.size()] = odd[i];
    if (l.n >= 8) // a whole column of NaN reads as the floor
        std::fill(power.begin() + l.n / 2, power.begin() + l.n / 2 + l.n / l.width + 1,
                  std::numeric_limits<float>::quiet_NaN());

    const int rows = 2;
    std::vector<uint8_t> bitmap(static_cast<size_t>(l.width * l.pixelBytes * rows), 0x11);
    solkat_wfview q = solkat_wfview_create();
    solkat_wfview_set_bitmap(q, bitmap.data(), l.width * l.pixelBytes, l.pixelBytes, l.width, rows, 0, -150, 10);
    solkat_wfview_set_display(q, l.n, 1000);
    ASSERT_EQ(solkat_wfview_put_row(q, solkat_wfview_generation(q), 1, power.data(), l.n), 0);
    std::vector<float> db(static_cast<size_t>(l.width * rows));
    solkat_wfview_copy_db(q, db.data(), nullptr, l.width, rows);

    solkat_cmap cmap = solkat_cmap_create();
    solkat_cmap_set_range(cmap, -150, 10);
    int wrongLevel = 0;
    int wrongPixel = 0;
    for (int c = 0; c < l.width; ++c) {
        const auto [from, to] = columnBins(l, c);
        const float got = db[static_cast<size_t>(l.width + c)];
        wrongLevel += !isReferenceLevel(got, power.data(), from, to);
        uint32_t px;
        std::memcpy(&px, bitmap.data() + static_cast<size_t>((l.width + c) * l.pixelBytes), 4);
        wrongPixel += px != solkat_cmap_pixel(cmap, got);
    }
    EXPECT_EQ(wrongLevel, 0);
    EXPECT_EQ(wrongPixel, 0);
    EXPECT_EQ(db[0], -999.0f); // row 0 never computed
    solkat_cmap_destroy(cmap);
    solkat_wfview_destroy(q);
}

INSTANTIATE_TEST_SUITE_P(Waterfall, ColumnLevels,
                         ::testing::Values(Layout{"binPerColumn", 512, 512, 4}, Layout{"fourBins", 2048, 512, 4},
                                           Layout{"fiveBins", 1000, 200, 4}, Layout{"sevenBins", 1792, 256, 4},
                                           Layout{"thirteenBins", 1664, 128, 8}, Layout{"twoColumnsPerBin", 256, 512, 4},
                                           Layout{"twoColumnsPerBinWidePixels", 256, 512, 8},
                                           Layout{"oneBin", 1, 2, 4}, Layout{"twoBins", 1024, 512, 4},
                                           Layout{"twoBinsWidePixels", 1024, 512, 8},
                                           Layout{"pairsFromTheFirstColumn", 255, 510, 4},
                                           Layout{"binsUnevenlySpread", 300, 512, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Several threads put rows (the same rows too) while another replots, changes
// colours and copies: every row ends painted in its stored level's colour.
TEST(ViewThreads, RowsFromManyThreadsWhileTheGuiReplots)
{
    const int n = 1024;
    const int width = 512;
    const int rows = 48;
    std::vector<uint32_t> bitmap(static_cast<size_t>(width * rows), 0);
    solkat_wfview q = solkat_wfview_create();
    solkat_wfview_set_bitmap(q, bitmap.data(), width * 4, 4, width, rows, 0, -150, 10);
    solkat_wfview_set_display(q, n, 48000);
    const uint64_t generation = solkat_wfview_generation(q);
    std::atomic<int> done{0};
    auto painter = [&](int t) {
        std::vector<float> power(static_cast<size_t>(n));
        for (int pass = 0; pass < 20; ++pass)
            for (int r = 0; r < rows; ++r) {
                for (int b = 0; b < n; ++b)
                    power[static_cast<size_t>(b)] = 1e-3f * static_cast<float>(1 + (b + r) % 50);
                // Every other block of another length: its columns are mapped apart.
                const int len = (pass + t) % 3 == 0 ? n / 2 : n;
                solkat_wfview_put_row(q, generation, r, power.data(), len);
            }
        done.fetch_add(1);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(painter, t);
    std::vector<float> db(static_cast<size_t>(width * rows));
    for (int i = 0; done.load() < 4; ++i) {
        solkat_wfview_replot(q, -150 + i % 5, 10);
        solkat_wfview_set_color_mode(q, i % 2);
        solkat_wfview_copy_db(q, db.data(), nullptr, width, rows);
        std::this_thread::sleep_for(std::chrono::microseconds(200)); // the GUI's timers
    }
    for (auto& t : threads)
        t.join();
    solkat_wfview_set_color_mode(q, 1);
    solkat_wfview_replot(q, -120, 0);
    solkat_wfview_copy_db(q, db.data(), nullptr, width, rows);
    solkat_cmap cmap = solkat_cmap_create();
    solkat_cmap_set_range(cmap, -120, 0);
    int wrong = 0;
    for (size_t i = 0; i < db.size(); ++i)
        wrong += db[i] <= -999.0f || bitmap[i] != solkat_cmap_pixel(cmap, db[i]);
    EXPECT_EQ(wrong, 0);
    solkat_cmap_destroy(cmap);
    solkat_wfview_destroy(q);
}

// Waits up to a minute for the worker's completion report: 1 when it came.
int awaitReport(solkat_fftworker worker)
{
    for (int i = 0; i < 60000; ++i) {
        if (solkat_fftworker_take_completion(worker) > 0)
            return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

// A worker painting into an RGB32 bitmap of `width` x `rows` (the whole
// transform across it, colours from -150 to 10 dB), destroyed with the test.
struct WorkerOnBitmap {
    std::vector<uint32_t> bitmap;
    solkat_wfview view = solkat_wfview_create();
    solkat_fftworker worker;

    WorkerOnBitmap(int width, int rows, int threads, int fftLength, int32_t rate)
        : bitmap(static_cast<size_t>(width * rows), 0), worker(solkat_fftworker_create(view, threads))
    {
        solkat_wfview_set_bitmap(view, bitmap.data(), width * 4, 4, width, rows, 0, -150, 10);
        solkat_wfview_set_display(view, fftLength, rate);
    }
    ~WorkerOnBitmap()
    {
        solkat_fftworker_destroy(worker);
        solkat_wfview_destroy(view);
    }
};

// One run of many short blocks of two lengths through a worker of four
// threads: every row is painted, the carrier in its column at both lengths,
// and the run reports once (a bin of the short blocks is four columns wide,
// its first column two left of the carrier's).
TEST(WorkerBatches, ShortBlocksOfTwoLengthsAllLand)
{
    const int width = 1024;
    const int rows = 300;
    const double rate = 48000.0;
    const double offset = 6000.0;
    WorkerOnBitmap w(width, rows, 4, 256, static_cast<int32_t>(rate));
    const solkat_wfview view = w.view;
    const solkat_fftworker worker = w.worker;
    const auto shortBlock = wftest::encode(wftest::toneGrid(256, offset, rate, 0.5), 16);
    const auto longBlock = wftest::encode(wftest::toneGrid(4096, offset, rate, 0.5), 16);
    solkat_fftworker_run_begin(worker);
    for (int r = 0; r < rows; ++r) {
        if (r % 10 == 9)
            solkat_fftworker_process(worker, 4096, longBlock.data(), r, 16, false);
        else
            solkat_fftworker_process(worker, 256, shortBlock.data(), r, 16, false);
    }
    solkat_fftworker_run_end(worker);
    EXPECT_EQ(awaitReport(worker), 1);
    EXPECT_EQ(solkat_fftworker_num_waiting(worker), 0);
    std::vector<float> db(static_cast<size_t>(width * rows));
    EXPECT_EQ(solkat_wfview_copy_db(view, db.data(), nullptr, width, rows), 0); // no histogram asked
    const int column = static_cast<int>(std::floor((offset / rate + 0.5) * width));
    int wrong = 0;
    for (int r = 0; r < rows; ++r)
        wrong += std::abs(wftest::peakColumn(db.data() + static_cast<size_t>(r) * width, width) - column) > 2;
    EXPECT_EQ(wrong, 0);
}

// Rows of the view stored so far, counted from the program's copy.
int paintedRows(solkat_wfview view, int width, int rows)
{
    std::vector<float> db(static_cast<size_t>(width * rows));
    solkat_wfview_copy_db(view, db.data(), nullptr, width, rows);
    int painted = 0;
    for (int r = 0; r < rows; ++r)
        painted += db[static_cast<size_t>(r * width)] != -999.0f;
    return painted;
}

// Short blocks a run's own thread feeds, fewer than would be handed over
// together, and blocks another thread feeds meanwhile: a fed block is at
// every moment either waiting or painted (never neither, so a feeder that
// throttles on the waiting count sees it), the other thread's blocks are
// painted before the run ends, and the run's end paints its own and reports
// once.
TEST(WorkerBatches, FedBlocksAreWaitingOrPaintedAndTheRunsEndHandsOverTheRest)
{
    const int width = 512;
    const int rows = 6;
    WorkerOnBitmap w(width, rows, 2, 256, 48000);
    const solkat_wfview view = w.view;
    const solkat_fftworker worker = w.worker;
    const auto block = wftest::encode(wftest::toneGrid(256, 3000.0, 48000.0, 0.5), 16);
    auto waitingOrPainted = [&] {
        const int64_t waiting = solkat_fftworker_num_waiting(worker); // first: a row painted between still counts
        return waiting + paintedRows(view, width, rows);
    };

    solkat_fftworker_run_begin(worker);
    for (int r = 0; r < 3; ++r) {
        ASSERT_EQ(solkat_fftworker_process(worker, 256, block.data(), r, 16, false), 0);
        EXPECT_GE(waitingOrPainted(), r + 1);
    }
    std::thread other([&] {
        for (int r = 3; r < rows; ++r)
            solkat_fftworker_process(worker, 256, block.data(), r, 16, false);
    });
    other.join();
    for (int i = 0; i < 200; ++i)
        EXPECT_GE(waitingOrPainted(), rows);
    // The deadline only keeps blocks held until the run's end from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (paintedRows(view, width, rows) < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(paintedRows(view, width, rows), 3) << "the other thread's blocks waited for this run's end";
    EXPECT_EQ(solkat_fftworker_take_completion(worker), 0);

    solkat_fftworker_run_end(worker);
    EXPECT_EQ(awaitReport(worker), 1);
    EXPECT_EQ(solkat_fftworker_num_waiting(worker), 0);
    EXPECT_EQ(paintedRows(view, width, rows), rows);
    EXPECT_EQ(solkat_fftworker_take_completion(worker), 0);
}

// Every worker's threads wait this long before each row, while it lives.
class SlowRows {
public:
    explicit SlowRows(std::chrono::milliseconds perRow)
    {
        solkat_fftworker_set_test_row_delay(static_cast<int>(perRow.count() * 1000));
    }
    ~SlowRows() { release(); }
    SlowRows(const SlowRows&) = delete;
    SlowRows& operator=(const SlowRows&) = delete;
    void release() { solkat_fftworker_set_test_row_delay(0); }
};

// The feeder holds back once the queue is full: 1 GiB queued, counted as the
// program counts it (16 bytes per sample), or 32 MiB of the blocks' own
// bytes, whichever comes first; but never below a block per thread and one
// queued, so long blocks (8 MiB at 1,048,576 points of 32-bit words) keep
// every thread busy. So never more blocks waiting after a call returns than
// that allows, and exactly that many once the queue is full. The threads are
// slowed to a row per `rowDelay` each, far below the pace of any feeder's
// copies, so the queue fills whatever the machine's speed; fed until calls
// have returned with the queue at its limit again and again. The deadline
// only keeps a worker that never makes room from hanging the test.
TEST(WorkerQueue, FeederHoldsBackAtTheQueueLimit)
{
    using std::chrono::milliseconds;
    struct Case {
        int n;
        uint32_t bits;
        uint8_t silence;
        int threads;
        milliseconds rowDelay;
    };
    const int callsAtLimitWanted = 16;
    for (const Case c : {Case{1 << 20, 8, 128, 2, milliseconds(100)}, Case{1 << 19, 32, 0, 2, milliseconds(100)},
                         Case{1 << 14, 16, 0, 2, milliseconds(50)}, Case{1 << 20, 32, 0, 6, milliseconds(250)}}) {
        SCOPED_TRACE(std::to_string(c.n) + " points, " + std::to_string(c.bits) + " bits, " +
                     std::to_string(c.threads) + " threads");
        const size_t bytes = static_cast<size_t>(c.n) * c.bits / 4;
        const int64_t heldBlocks =
            std::max<int64_t>((int64_t(32) << 20) / static_cast<int64_t>(bytes), c.threads + 1);
        const int64_t limitBlocks = std::min<int64_t>((int64_t(1) << 30) / (int64_t(16) * c.n), heldBlocks);
        const std::vector<uint8_t> block(bytes, c.silence);
        solkat_wfview view = solkat_wfview_create(); // no bitmap: rows are transformed, then dropped
        solkat_fftworker worker = solkat_fftworker_create(view, c.threads);
        SlowRows slow(c.rowDelay);
        solkat_fftworker_run_begin(worker);
        int64_t most = 0;
        int callsAtLimit = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        for (int r = 0; callsAtLimit < callsAtLimitWanted && std::chrono::steady_clock::now() < deadline; ++r) {
            ASSERT_EQ(solkat_fftworker_process(worker, c.n, block.data(), r, c.bits, false), 0);
            const int64_t waiting = solkat_fftworker_num_waiting(worker);
            most = std::max(most, waiting);
            callsAtLimit += waiting == limitBlocks;
        }
        slow.release(); // the rest is painted at full speed
        solkat_fftworker_run_end(worker);
        EXPECT_EQ(callsAtLimit, callsAtLimitWanted) << "the queue was not at its limit before the deadline";
        EXPECT_EQ(most, limitBlocks);
        EXPECT_EQ(awaitReport(worker), 1);
        EXPECT_EQ(solkat_fftworker_num_waiting(worker), 0);
        solkat_fftworker_destroy(worker);
        solkat_wfview_destroy(view);
    }
}

}
