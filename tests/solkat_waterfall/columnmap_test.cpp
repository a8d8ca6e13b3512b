// The waterfall's columns against the frequencies of the bins they show, for
// spans of the recording's bandwidth inside its sample rate that hold no
// whole number of bins per column (SDR Console and RFspace recordings show
// 80 % of their rate), and through the view for rows of random levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/calibration.h"
#include "iqblocks.h"
#include "waterfall/columnmap.h"
#include "waterfall/waterfallview.h"

namespace {

using Wide = __int128;

struct MapCase {
    const char* name;
    int64_t rate;      // Hz
    int64_t bandwidth; // Hz
    int32_t n;         // transform length
    int64_t width;     // columns
};

// The columns' span and the transform's as the view takes them.
struct Span {
    Wide span;
    Wide rate;
};

Span spanOf(const MapCase& m)
{
    if (m.rate <= 0 || m.bandwidth <= 0 || m.bandwidth >= m.rate)
        return {1, 1};
    return {m.bandwidth, m.rate};
}

// Bin i's centre lies (i - n/2) rate/n from the centre frequency; column c
// covers [-B/2 + cB/W, -B/2 + (c + 1)B/W). Both are given times 2 n W, in
// whole numbers, so the comparisons are exact.
Wide binCentre(const MapCase& m, Wide i)
{
    const Span s = spanOf(m);
    return 2 * s.rate * m.width * (i - m.n / 2);
}

Wide columnEdge(const MapCase& m, Wide c)
{
    const Span s = spanOf(m);
    return Wide(m.n) * s.span * (2 * c - m.width);
}

bool binsAtMostAColumn(const MapCase& m)
{
    const Span s = spanOf(m);
    return Wide(m.n) * s.span >= s.rate * m.width;
}

std::vector<std::pair<int32_t, int32_t>> mapOf(const MapCase& m)
{
    std::vector<int32_t> first(static_cast<size_t>(m.width), -1);
    std::vector<int32_t> end(static_cast<size_t>(m.width), -1);
    solkat::mapColumnsToBins(m.n, m.rate, m.bandwidth, m.width, first.data(), end.data());
    std::vector<std::pair<int32_t, int32_t>> map;
    for (size_t c = 0; c < first.size(); ++c)
        map.emplace_back(first[c], end[c]);
    return map;
}

class ColumnMap : public ::testing::TestWithParam<MapCase> {};

// Bins no wider than a column: each column shows exactly the bins centred in
// it (so none lies more than half a column from the column's middle), the
// columns share none and leave none of the band out. Wider bins: each column
// shows the bin under its middle, and the bins run without gaps.
TEST_P(ColumnMap, EveryColumnShowsTheBinsAtItsFrequency)
{
    const MapCase& m = GetParam();
    const auto map = mapOf(m);
    int wrong = 0;
    for (int64_t c = 0; c < m.width; ++c) {
        const auto [first, end] = map[static_cast<size_t>(c)];
        ASSERT_LE(0, first) << "column " << c;
        ASSERT_LT(first, end) << "column " << c;
        ASSERT_LE(end, m.n) << "column " << c;
        if (binsAtMostAColumn(m)) {
            for (int32_t i = first; i < end; ++i)
                wrong += !(columnEdge(m, c) <= binCentre(m, i) && binCentre(m, i) < columnEdge(m, c + 1));
            // The bins next to the column's lie outside it.
            if (first > 0)
                wrong += binCentre(m, first - 1) >= columnEdge(m, c);
            if (end < m.n)
                wrong += binCentre(m, end) < columnEdge(m, c + 1);
        } else {
            ASSERT_EQ(end, first + 1) << "column " << c;
            // Bin i covers [centre - rate/2n, centre + rate/2n): the column's middle lies there.
            const Span s = spanOf(m);
            const Wide mid = (columnEdge(m, c) + columnEdge(m, c + 1)) / 2;
            const Wide halfBin = s.rate * m.width;
            // Past the band's last bin (the top half bin of a whole even transform): that bin.
            const bool pastTheLast = first == m.n - 1 && mid >= binCentre(m, first) + halfBin;
            wrong += !pastTheLast && !(binCentre(m, first) - halfBin <= mid && mid < binCentre(m, first) + halfBin);
            if (c > 0)
                wrong += first < map[static_cast<size_t>(c - 1)].first || first > map[static_cast<size_t>(c - 1)].first + 1;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A row of random levels through the view: every column shows the strongest
// of the bins the map gives it.
TEST_P(ColumnMap, TheViewPaintsTheMappedBins)
{
    const MapCase& m = GetParam();
    const std::vector<float> power = wftest::randomPowers(static_cast<size_t>(m.n), 7, 0.01f); // 0 ... -41 dB
    std::vector<uint32_t> bitmap(static_cast<size_t>(m.width));
    solkat_wfview q = solkat_wfview_create();
    solkat_wfview_set_bitmap(q, bitmap.data(), m.width * 4, 4, m.width, 1, m.bandwidth, -150, 10);
    solkat_wfview_set_display(q, m.n, static_cast<int32_t>(m.rate));
    ASSERT_EQ(solkat_wfview_put_row(q, solkat_wfview_generation(q), 0, power.data(), m.n), 0);
    std::vector<float> db(static_cast<size_t>(m.width));
    solkat_wfview_copy_db(q, db.data(), nullptr, m.width, 1);
    solkat_wfview_destroy(q);

    const auto map = mapOf(m);
    int wrong = 0;
    for (int64_t c = 0; c < m.width; ++c) {
        const auto [first, end] = map[static_cast<size_t>(c)];
        const float peak = *std::max_element(power.begin() + first, power.begin() + end);
        const double level = 10.0 * std::log10(peak) + solkat::kDbmAtFullScale;
        wrong += std::fabs(db[static_cast<size_t>(c)] - level) > 1e-3;
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Waterfall, ColumnMap,
    ::testing::Values(
        // 200 kHz of 250 kHz on 2048 columns: 2.5 columns per bin at 1024,
        // 0.8, 1.6, 3.2, 6.4 and 25.6 bins per column above.
        MapCase{"sdrConsole250k_1024", 250000, 200000, 1024, 2048},
        MapCase{"sdrConsole250k_2048", 250000, 200000, 2048, 2048},
        MapCase{"sdrConsole250k_4096", 250000, 200000, 4096, 2048},
        MapCase{"sdrConsole250k_8192", 250000, 200000, 8192, 2048},
        MapCase{"sdrConsole250k_16384", 250000, 200000, 16384, 2048},
        MapCase{"sdrConsole250k_65536", 250000, 200000, 65536, 2048},
        MapCase{"sdrConsole2M_32768", 2000000, 1600000, 32768, 2048},
        MapCase{"rfspace48k_8192", 48000, 38400, 8192, 2048},
        MapCase{"oddLength", 250000, 200000, 3001, 2048},
        MapCase{"oddLengthFewBins", 96000, 76800, 999, 2048},
        MapCase{"wholeRate_8192", 250000, 250000, 8192, 2048},
        MapCase{"wholeRate_1024", 48000, 48000, 1024, 2048},
        MapCase{"bandwidthAboveRate", 48000, 96000, 4096, 2048},
        MapCase{"noRate", 0, 200000, 4096, 2048},
        MapCase{"narrowBand_65536", 2000000, 10000, 65536, 2048},
        MapCase{"unevenWidth", 250000, 200000, 8192, 736}),
    [](const auto& info) { return std::string(info.param.name); });

// Columns of the SDR Console case at the program's default length, read
// from the bin frequencies by hand: bin 819 lies at -100.006 kHz, outside
// the band, and bin 822 (-99.915 kHz) in column 0 (-100 ... -99.902 kHz).
TEST(ColumnMap, SdrConsoleColumnsAtTheirFrequencies)
{
    struct Row {
        int32_t n;
        int64_t column;
        int32_t first;
        int32_t end;
    } rows[] = {
        {8192, 0, 820, 823},     {8192, 1, 823, 826},     {8192, 307, 1802, 1805}, {8192, 2047, 7370, 7373},
        {1024, 0, 103, 104},     {1024, 305, 225, 226},   {1024, 307, 225, 226},   {1024, 308, 226, 227},
        {1024, 2047, 921, 922},
    };
    for (const Row& r : rows) {
        const auto map = mapOf(MapCase{"", 250000, 200000, r.n, 2048});
        EXPECT_EQ(map[static_cast<size_t>(r.column)], std::make_pair(r.first, r.end))
            << "length " << r.n << ", column " << r.column;
    }
}

}  // namespace
