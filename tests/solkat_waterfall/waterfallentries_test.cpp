// The waterfall entries driven as the program drives them: register a
// bitmap, set up the FFT, feed blocks, wait for the completion report, copy
// the levels, replot.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

#include "iqblocks.h"
#include "solkat.h"
#include "waterfall/colormap.h"

namespace {

constexpr int kWidth = 2048;

struct Load {
    QImage image;
    std::vector<float> db;
    std::vector<uint32_t> counts = std::vector<uint32_t>(512);
    int64_t total = 0;
};

// One feeder run over `rows` rows of the same block, then the copy.
Load loadRows(const std::vector<uint8_t>& block, int fftLength, int bits, int rate, int64_t bandwidth, int rows,
              double minDb = -130.0, double maxDb = 20.0)
{
    Load l;
    l.image = QImage(kWidth, rows, QImage::Format_RGB32);
    l.image.fill(Qt::magenta);
    SetWaterfallBitmap(l.image.bits(), l.image.bytesPerLine(), l.image.depth() / 8, kWidth, rows, bandwidth, minDb,
                       maxDb);
    set_up_display_fft(fftLength, rate);
    CreateOstrelFftBackgroundThread();
    for (int r = 0; r < rows; ++r) {
        while (GetNumBufsWaitingProcessing(0) * int64_t(fftLength) * 16 > (int64_t(1) << 30))
            std::this_thread::yield();
        ProcessWaterfallData(fftLength, block.data(), r, static_cast<uint32_t>(bits));
    }
    QuitOstrelFftThread();
    EXPECT_EQ(wftest::awaitCompletions(1), 1);
    l.db.assign(static_cast<size_t>(rows) * kWidth, 0.0f);
    l.total = CopyWaterfallDbBuffer(l.db.data(), l.counts.data(), kWidth, rows);
    return l;
}

int expectedColumn(double offsetHz, double spanHz)
{
    return static_cast<int>(std::floor((offsetHz / spanHz + 0.5) * kWidth));
}

struct CarrierCase {
    const char* name;
    int fftLength;
    int rate;
    int64_t bandwidth; // 0: the whole rate
    double offsetHz;
};

// The library keeps the bitmap address until the next registration; each
// test's bitmap dies with it, so it is withdrawn afterwards.
class WaterfallEntries : public ::testing::Test {
protected:
    void TearDown() override { SetWaterfallBitmap(nullptr, 0, 0, 0, 0, 0, 0, 0); }
};

class CarrierColumn : public ::testing::TestWithParam<CarrierCase> {
protected:
    void TearDown() override { SetWaterfallBitmap(nullptr, 0, 0, 0, 0, 0, 0, 0); }
};

TEST_P(CarrierColumn, LandsInItsColumn)
{
    const CarrierCase& c = GetParam();
    const auto block = wftest::encode(wftest::toneGrid(c.fftLength, c.offsetHz, c.rate, 0.7), 16);
    const Load l = loadRows(block, c.fftLength, 16, c.rate, c.bandwidth, 3);
    const double span = c.bandwidth > 0 ? static_cast<double>(c.bandwidth) : c.rate;
    for (int r = 0; r < 3; ++r) {
        const int col = wftest::peakColumn(l.db.data() + r * kWidth, kWidth);
        EXPECT_NEAR(col, expectedColumn(c.offsetHz, span), 1) << c.name << " row " << r;
        // A tone of 0.7 full scale reads about -3 dBFS on its bin.
        EXPECT_NEAR(l.db[static_cast<size_t>(r * kWidth + col)], 20 * std::log10(0.7) - 10.0, 1.5) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Waterfall, CarrierColumn,
    ::testing::Values(CarrierCase{"fft8192_rate192k_plus25k", 8192, 192000, 0, 25000.0},
                      CarrierCase{"fft8192_rate192k_minus60k", 8192, 192000, 0, -60000.0},
                      CarrierCase{"fft1024_rate48k_fewerBinsThanColumns", 1024, 48000, 0, 7000.0},
                      CarrierCase{"fft65536_rate2M_manyBinsPerColumn", 65536, 2000000, 0, -412345.0},
                      CarrierCase{"fft16384_rate250k_band200k", 16384, 250000, 200000, 61000.0},
                      CarrierCase{"fft4096_rate96k_nearLowEdge", 4096, 96000, 0, -47900.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Every painted pixel is the colour of its stored level, before and after a
// replot with another range and palette; the histogram counts the copy.
TEST_F(WaterfallEntries, RowsLevelsHistogramAndReplotAgree)
{
    const int n = 4096;
    const auto block = wftest::encode(wftest::toneGrid(n, 10000.0, 96000.0, 0.5), 16);
    set_color_mode(1);
    Load l = loadRows(block, n, 16, 96000, 0, 5, -120.0, -20.0);

    auto expectPicture = [&](int64_t mode, double minDb, double maxDb) {
        solkat_cmap cmap = solkat_cmap_create();
        solkat_cmap_set_mode(cmap, mode);
        solkat_cmap_set_range(cmap, minDb, maxDb);
        int wrong = 0;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < kWidth; ++c)
                wrong += l.image.pixel(c, r) != solkat_cmap_pixel(cmap, l.db[static_cast<size_t>(r * kWidth + c)]);
        solkat_cmap_destroy(cmap);
        EXPECT_EQ(wrong, 0) << "mode " << mode << " range " << minDb << ".." << maxDb;
    };
    expectPicture(1, -120.0, -20.0);

    set_color_mode(0);
    ReplotWaterfallFromData(-90.0, -60.0);
    expectPicture(0, -90.0, -60.0);
    set_color_mode(1);
    ReplotWaterfallFromData(-140.0, 0.0);
    expectPicture(1, -140.0, 0.0);

    std::vector<uint32_t> expected(512, 0);
    for (float v : l.db)
        ++expected[static_cast<size_t>(std::clamp(static_cast<int>(std::floor(v)) + 256, 0, 511))];
    EXPECT_EQ(l.counts, expected);
    EXPECT_EQ(l.total, 5 * kWidth);

    // A second copy after the replots gives the same levels.
    std::vector<float> again(l.db.size());
    CopyWaterfallDbBuffer(again.data(), l.counts.data(), kWidth, 5);
    EXPECT_EQ(again, l.db);
}

struct EncodingCase {
    const char* name;
    int bits;
    bool asFloat;
};

// The same samples in every sample word give the same picture.
TEST_F(WaterfallEntries, EverySampleWordGivesTheSamePicture)
{
    const int n = 2048;
    const auto grid = wftest::toneGrid(n, -5000.0, 48000.0, 0.8);
    const EncodingCase cases[] = {
        {"8-bit unsigned", 8, false},  {"16-bit", 16, false},        {"24-bit", 24, false},
        {"32-bit integer", 32, false}, {"32-bit float", 32, true},
    };
    set_color_mode(1);
    std::vector<Load> loads;
    for (const auto& c : cases) {
        SetSampleEncoding(c.asFloat ? 1 : 0);
        loads.push_back(loadRows(wftest::encode(grid, c.bits, c.asFloat), n, c.bits, 48000, 0, 2));
    }
    SetSampleEncoding(0);
    for (size_t i = 1; i < loads.size(); ++i) {
        EXPECT_EQ(loads[i].db, loads[0].db) << cases[i].name;
        EXPECT_TRUE(loads[i].image == loads[0].image) << cases[i].name;
    }
    EXPECT_NEAR(wftest::peakColumn(loads[0].db.data(), kWidth), expectedColumn(-5000.0, 48000.0), 1);
}

// Rows the feeder never fed read as missing and keep their pixels.
TEST_F(WaterfallEntries, RowsNeverFedStayMissing)
{
    const int n = 1024;
    const auto block = wftest::encode(wftest::toneGrid(n, 1000.0, 8000.0, 0.5), 8);
    QImage image(kWidth, 4, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    SetWaterfallBitmap(image.bits(), image.bytesPerLine(), 4, kWidth, 4, 8000, -130, 20);
    set_up_display_fft(n, 8000);
    CreateOstrelFftBackgroundThread();
    ProcessWaterfallData(n, block.data(), 1, 8);
    ProcessWaterfallData(n, block.data(), 3, 8);
    QuitOstrelFftThread();
    ASSERT_EQ(wftest::awaitCompletions(1), 1);
    std::vector<float> db(4 * kWidth, 0.0f);
    std::vector<uint32_t> counts(512);
    EXPECT_EQ(CopyWaterfallDbBuffer(db.data(), counts.data(), kWidth, 4), 2 * kWidth);
    EXPECT_EQ(db[0], -999.0f);
    EXPECT_EQ(db[2 * kWidth + 100], -999.0f);
    EXPECT_GT(db[kWidth + 100], -999.0f);
    ReplotWaterfallFromData(-100, 0);
    EXPECT_EQ(image.pixel(5, 0), QColor(Qt::magenta).rgb());
    EXPECT_EQ(image.pixel(5, 2), QColor(Qt::magenta).rgb());
    EXPECT_NE(image.pixel(5, 1), QColor(Qt::magenta).rgb());
}

}

namespace {

// Row and pixel sizes are the caller's: a bottom-up bitmap of 3-byte pixels
// with padded rows gets each row where its row size says.
TEST_F(WaterfallEntries, HonoursRowAndPixelSizes)
{
    const int n = 1024;
    const int width = 64;
    const int rows = 3;
    const int64_t rowBytes = width * 3 + 8;
    std::vector<uint8_t> pixels(static_cast<size_t>(rowBytes) * rows, 0x55);
    uint8_t* row0 = pixels.data() + rowBytes * (rows - 1); // row 0 is the last in memory
    SetWaterfallBitmap(row0, -rowBytes, 3, width, rows, 48000, -130, 20);
    set_up_display_fft(n, 48000);
    const auto block = wftest::encode(wftest::toneGrid(n, 3000.0, 48000.0, 0.5), 16);
    CreateOstrelFftBackgroundThread();
    ProcessWaterfallData(n, block.data(), 0, 16);
    QuitOstrelFftThread();
    ASSERT_EQ(wftest::awaitCompletions(1), 1);
    auto rowUntouched = [&](int memoryRow) {
        const uint8_t* p = pixels.data() + rowBytes * memoryRow;
        return std::all_of(p, p + rowBytes, [](uint8_t b) { return b == 0x55; });
    };
    EXPECT_TRUE(rowUntouched(0));
    EXPECT_TRUE(rowUntouched(1));
    EXPECT_FALSE(rowUntouched(2));
    const uint8_t* last = pixels.data() + rowBytes * 2;
    EXPECT_TRUE(std::all_of(last + width * 3, last + rowBytes, [](uint8_t b) { return b == 0x55; })); // padding kept
}

}
