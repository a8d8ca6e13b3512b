// The waterfall's objects on their own: colour map, level store, spectrum
// and view.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/calibration.h"
#include "common/samples.h"
#include "iqblocks.h"
#include "waterfall/colormap.h"
#include "waterfall/dbstore.h"
#include "waterfall/powerbins.h"
#include "waterfall/waterfallview.h"

namespace {

uint32_t grey(int v)
{
    return 0xff000000u | (uint32_t(v) << 16) | (uint32_t(v) << 8) | uint32_t(v);
}

TEST(ColorMap, GreyRampIsClampedAndRising)
{
    solkat_cmap q = solkat_cmap_create();
    solkat_cmap_set_mode(q, 0);
    solkat_cmap_set_range(q, -100.0, 0.0);
    struct Case {
        float db;
        uint32_t pixel;
    } cases[] = {
        {-1000.0f, grey(0)}, {-100.0f, grey(0)}, {0.0f, grey(255)}, {55.0f, grey(255)},
        {std::numeric_limits<float>::quiet_NaN(), grey(0)}, {std::numeric_limits<float>::infinity(), grey(255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(solkat_cmap_pixel(q, c.db), c.pixel) << c.db;
    uint32_t last = 0;
    for (float db = -100.0f; db <= 0.0f; db += 0.5f) {
        const uint32_t px = solkat_cmap_pixel(q, db) & 0xffu;
        EXPECT_GE(px, last & 0xffu);
        last = px;
    }
    solkat_cmap_destroy(q);
}

TEST(ColorMap, ColourRampRunsFromDarkToBrightAndIsOpaque)
{
    solkat_cmap q = solkat_cmap_create();
    solkat_cmap_set_mode(q, 5); // any mode of 1 or more is colour
    EXPECT_EQ(solkat_cmap_get_mode(q), 1);
    solkat_cmap_set_range(q, -100.0, 0.0);
    auto luma = [](uint32_t p) { return 0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255); };
    const uint32_t weakest = solkat_cmap_pixel(q, -100.0f);
    const uint32_t middle = solkat_cmap_pixel(q, -50.0f);
    EXPECT_LT(luma(weakest), 80.0);
    EXPECT_GT(luma(middle), luma(weakest) + 60.0);
    for (float db = -100.0f; db <= 0.0f; db += 1.0f)
        EXPECT_EQ(solkat_cmap_pixel(q, db) >> 24, 0xffu);
    solkat_cmap_destroy(q);
}

TEST(ColorMap, EmptyAndInvertedRangesNeverDivideByZero)
{
    solkat_cmap q = solkat_cmap_create();
    solkat_cmap_set_mode(q, 0);
    solkat_cmap_set_range(q, -60.0, -60.0);
    EXPECT_EQ(solkat_cmap_pixel(q, -61.0f), grey(0));
    EXPECT_EQ(solkat_cmap_pixel(q, -60.0f), grey(255));
    solkat_cmap_set_range(q, std::nan(""), 10.0);
    (void)solkat_cmap_pixel(q, 0.0f);
    solkat_cmap_set_range(q, 0.0, -100.0); // inverted: the ramp runs the other way
    EXPECT_EQ(solkat_cmap_pixel(q, 0.0f), grey(0));
    EXPECT_EQ(solkat_cmap_pixel(q, -100.0f), grey(255));
    solkat_cmap_destroy(q);
}

TEST(ColorMap, HonoursThePixelSize)
{
    solkat_cmap q = solkat_cmap_create();
    solkat_cmap_set_mode(q, 0);
    solkat_cmap_set_range(q, 0.0, 1.0);
    const float db[2] = {10.0f, -10.0f};
    std::vector<uint8_t> row(12, 0x77);
    solkat_cmap_execute_block(q, db, 2, row.data(), 6);
    const std::vector<uint8_t> expected = {255, 255, 255, 255, 0x77, 0x77, 0, 0, 0, 255, 0x77, 0x77};
    EXPECT_EQ(row, expected);
    solkat_cmap_destroy(q);
}

TEST(DbStore, CopyFillsMissingCellsAndCountsTheRest)
{
    solkat_dbstore q = solkat_dbstore_create(4, 3);
    const float row1[4] = {-300.0f, -100.5f, -100.0f, 400.0f};
    ASSERT_EQ(solkat_dbstore_write_row(q, 1, row1), 0);
    EXPECT_NE(solkat_dbstore_write_row(q, 3, row1), 0);
    EXPECT_NE(solkat_dbstore_write_row(q, -1, row1), 0);

    std::vector<float> out(4 * 5, 1.0f);
    std::vector<uint32_t> counts(512, 9);
    EXPECT_EQ(solkat_dbstore_copy(q, out.data(), counts.data(), 4, 5), 4);
    const std::vector<float> expected = {-999, -999, -999, -999, -300, -100.5f, -100, 400, -999, -999,
                                         -999, -999, -999, -999, -999, -999, -999, -999, -999, -999};
    EXPECT_EQ(out, expected);
    EXPECT_EQ(counts[0], 1u);         // -300 in the lowest bin
    EXPECT_EQ(counts[256 - 101], 1u); // -100.5 in [-101, -100)
    EXPECT_EQ(counts[256 - 100], 1u);
    EXPECT_EQ(counts[511], 1u); // 400 in the highest bin

    // Fewer values per row than the store's width take every other column.
    std::vector<float> narrow(2 * 2);
    solkat_dbstore_copy(q, narrow.data(), nullptr, 2, 2);
    EXPECT_EQ(narrow[2], -300.0f);
    EXPECT_EQ(narrow[3], -100.0f);
    solkat_dbstore_destroy(q);
}

// A copy of many rows is made in parts side by side: every row lands in its
// place and the counts are those of all the copied levels.
TEST(DbStore, ALargeCopyEqualsTheRowByRowCopy)
{
    constexpr int64_t width = 16, rows = 5000, valuesPerRow = 8;
    solkat_dbstore q = solkat_dbstore_create(width, rows);
    ASSERT_NE(q, nullptr);
    std::vector<float> expected(static_cast<size_t>(rows * valuesPerRow), -999.0f);
    std::vector<uint32_t> expectedCounts(512, 0);
    std::vector<float> row(width);
    for (int64_t r = 0; r < rows; ++r) {
        if (r % 7 == 3)
            continue; // never computed
        for (int64_t c = 0; c < width; ++c)
            row[static_cast<size_t>(c)] = -150.0f + static_cast<float>((r * 13 + c * 5) % 97);
        ASSERT_EQ(solkat_dbstore_write_row(q, r, row.data()), 0);
        for (int64_t c = 0; c < valuesPerRow; ++c) {
            const float v = row[static_cast<size_t>(c * width / valuesPerRow)];
            expected[static_cast<size_t>(r * valuesPerRow + c)] = v;
            ++expectedCounts[static_cast<size_t>(static_cast<int>(std::floor(v)) + 256)];
        }
    }
    std::vector<float> out(expected.size(), 1.0f);
    std::vector<uint32_t> counts(512, 9);
    int64_t total = 0;
    for (uint32_t k : expectedCounts)
        total += k;
    EXPECT_EQ(solkat_dbstore_copy(q, out.data(), counts.data(), valuesPerRow, rows), total);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(counts, expectedCounts);
    solkat_dbstore_destroy(q);
}

TEST(DbStore, InvalidGeometriesAreRefused)
{
    EXPECT_EQ(solkat_dbstore_create(0, 10), nullptr);
    EXPECT_EQ(solkat_dbstore_create(10, -1), nullptr);
    EXPECT_EQ(solkat_dbstore_create(int64_t(1) << 40, int64_t(1) << 40), nullptr);
    std::vector<float> out(8);
    EXPECT_EQ(solkat_dbstore_copy(nullptr, out.data(), nullptr, int64_t(1) << 62, 8), 0);
}

TEST(Spectrum, FullScaleToneReadsZeroDbfsOnItsBin)
{
    const int n = 1024;
    solkat_powerbins q = solkat_powerbins_create(n);
    ASSERT_NE(q, nullptr);
    std::vector<uint8_t> block(8 * n);
    for (int i = 0; i < n; ++i) {
        const float iq[2] = {static_cast<float>(std::cos(2 * M_PI * 100 * i / n)),
                             static_cast<float>(std::sin(2 * M_PI * 100 * i / n))};
        std::memcpy(block.data() + 8 * i, iq, 8);
    }
    std::vector<float> power(n);
    solkat_powerbins_execute(q, solkat::SampleWord::F32, block.data(), power.data());
    EXPECT_NEAR(10 * std::log10(power[n / 2 + 100]), 0.0, 0.01);
    EXPECT_LT(10 * std::log10(power[n / 2 + 110] + 1e-30f), -90.0);
    solkat_powerbins_destroy(q);
    EXPECT_EQ(solkat_powerbins_create(0), nullptr);
}

TEST(Spectrum, SilenceReadsTheFloorLevel)
{
    EXPECT_EQ(solkat::dbmFromPower(0.0), solkat::kFloorDbm);
    EXPECT_EQ(solkat::dbmFromPower(1.0), solkat::kDbmAtFullScale);
}

TEST(View, RowsQueuedForAnEarlierBitmapAreNotPainted)
{
    solkat_wfview q = solkat_wfview_create();
    std::vector<uint32_t> pixels(16 * 2, 0x12345678u);
    std::vector<float> power(64, 1.0f);
    const uint64_t before = solkat_wfview_generation(q);
    solkat_wfview_set_bitmap(q, pixels.data(), 64, 4, 16, 2, 0, -100, 0);
    EXPECT_NE(solkat_wfview_put_row(q, before, 0, power.data(), 64), 0);
    EXPECT_EQ(pixels[0], 0x12345678u);
    EXPECT_EQ(solkat_wfview_put_row(q, solkat_wfview_generation(q), 0, power.data(), 64), 0);
    EXPECT_NE(pixels[0], 0x12345678u);
    EXPECT_EQ(pixels[16], 0x12345678u);
    solkat_wfview_destroy(q);
}

}
