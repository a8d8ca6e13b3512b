// The waterfall's plain rules, without a window: the frequency axis's tick
// step and ticks, the three titles, the automatic dB levels and the carrier
// strip's search, readout and trace indices.
#include "mainwindow/autodblevels.h"
#include "mainwindow/carrierspectrumreadout.h"
#include "mainwindow/frequencyaxisticks.h"
#include "mainwindow/waterfalltitles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct AxisCase {
    const char* name;
    double width;
    uint64_t centreHz, bandwidthHz;
    int64_t step;  // 0: no ticks
    int64_t first, last;
};

TEST(FrequencyAxisTicks, StepAndRangeFollowWidthAndBand)
{
    const AxisCase cases[] = {
        {"7.1 MHz, 192 kHz", 786, 7100000, 192000, 20, 6980, 7200},
        {"7.1 MHz, 2.048 MHz", 786, 7100000, 2048000, 200, 5800, 8200},
        {"80 MHz span is too wide", 786, 100000000, 80000000, 0, 0, 0},
        {"narrower than 50 pixels", 49, 7100000, 192000, 0, 0, 0},
        {"no bandwidth", 786, 7100000, 0, 0, 0, 0},
        {"centre 0, 48 kHz: negative ticks", 786, 0, 48000, 10, -30, 30},
        {"span exactly 10 per label", 500, 7000000, 100000, 10, 6940, 7060},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int64_t> ticks = FrequencyAxisTicks::ticksForAxis(c.width, c.centreHz, c.bandwidthHz);
        if (c.step == 0) {
            EXPECT_TRUE(ticks.empty());
            continue;
        }
        EXPECT_EQ(FrequencyAxisTicks::stepKHz(c.width, c.bandwidthHz / 1000.0), c.step);
        ASSERT_FALSE(ticks.empty());
        EXPECT_EQ(ticks.front(), c.first);
        EXPECT_EQ(ticks.back(), c.last);
        for (size_t i = 1; i < ticks.size(); ++i)
            EXPECT_EQ(ticks[i] - ticks[i - 1], c.step);
    }
}

TEST(WaterfallTitles, LoadingAndCompletedTitles)
{
    struct Case {
        QString got, expected;
    };
    const Case cases[] = {
        {WaterfallTitles::plainLoading("a.wav", 1800, 3600), "a.wav 50% loaded"},
        {WaterfallTitles::plainLoading("a.wav", 1, 3600), "a.wav 0% loaded"},
        {WaterfallTitles::plainLoading("a.wav", 18, 3600), "a.wav 1% loaded"},  // 0.5 rounds up
        {WaterfallTitles::chainLoading(1, 3, "m2.wav", 500, 1000), "File 2 of 3 m2.wav 50% loaded"},
        {WaterfallTitles::chainLoading(5, 3, "m3.wav", 0, 0), "File 3 of 3 m3.wav 0% loaded"},  // exhausted, empty
        {WaterfallTitles::completed("a.wav", 7100000, 192000, 3600, "WAV"),
         "a.wav - Center: 7.100 MHz  - Rate: 192.0 kHz - 3600 seconds - Format: WAV"},
        {WaterfallTitles::completed("b", 14200000, 2400000, 60, "RF64"),
         "b - Center: 14.200 MHz  - Rate: 2.4 MHz - 60 seconds - Format: RF64"},
        {WaterfallTitles::completed("c", 0, 999999, 1, "x"), "c - Center: .000 MHz  - Rate: 1000.0 kHz - 1 seconds - Format: x"},
        {WaterfallTitles::completed("d", 0, 1000000, 0, "x"), "d - Center: .000 MHz  - Rate: 1.0 MHz - 0 seconds - Format: x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(AutoDbLevels, ScanOfTheHistogram)
{
    struct Bin {
        int level;
        uint32_t count;
    };
    struct Case {
        const char* name;
        std::vector<Bin> bins;
        int64_t total;
        int64_t minDb, maxDb;
    };
    const Case cases[] = {
        {"empty histogram", {}, 1000, -200, -200},
        {"0.5 %, 10 %, 100 %", {{-120, 5}, {-110, 95}, {-60, 900}}, 1000, -120, -60},
        {"lowest bin alone holds 1 %", {{-120, 10}, {-60, 990}}, 1000, -200, -60},
        {"total 0", {{-120, 5}, {-60, 900}}, 0, -200, -60},
        {"histogram ends", {{-256, 1}, {255, 1000}}, 100000, -256, 255},
        {"counts past 2^31", {{-100, 0xFFFFFFFFu}, {-90, 0xFFFFFFFFu}}, 1000, -200, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> counts(512, 0);
        for (const Bin& b : c.bins)
            counts[b.level + 256] = b.count;
        const AutoDbLevels got = scanDbHistogram(counts.data(), c.total);
        EXPECT_EQ(got.minDb, c.minDb);
        EXPECT_EQ(got.maxDb, c.maxDb);
    }
}

using namespace CarrierSpectrumReadout;

TEST(CarrierSpectrumReadout, PeakSearchVisitsOnlyTheBinsNearTheCarrier)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int64_t, double>> set;  // on a floor of -50
        double floor;
        int64_t index;
        double highest, lowest;
    };
    const Case cases[] = {
        {"peak below the carrier", {{65535, 10}}, -50, 65535, 10, -50},
        {"peak at bin 200", {{200, 3}, {5, -70}}, -50, 200, 3, -70},
        {"far bins are not searched", {{201, 99}, {65334, 99}, {30000, -99}}, -50, 0, -50, -50},
        {"equal levels keep bin 0", {}, -50, 0, -50, -50},
        {"all at -9999 or below", {}, -10000, 0, -9999, -10000},
        {"equal maxima: first visited", {{150, 7}, {65400, 7}}, -50, 150, 7, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> levels(kBins, c.floor);
        for (auto [k, v] : c.set)
            levels[k] = v;
        const Peak p = searchNearCarrier(levels.data());
        EXPECT_EQ(p.index, c.index);
        EXPECT_EQ(p.highest, c.highest);
        EXPECT_EQ(p.lowest, c.lowest);
    }
}

TEST(CarrierSpectrumReadout, ReadoutFrequency)
{
    const Terms t{7100000, 1000, 2000};
    const double bin = 2000.0 / 65536;
    EXPECT_DOUBLE_EQ(readoutHz(t, 65535, -9999, 5, 0), 7101000 + bin);
    EXPECT_DOUBLE_EQ(readoutHz(t, 200, -9999, 5, 0), 7101000 - 200 * bin);
    EXPECT_DOUBLE_EQ(readoutHz(t, 200, 5 + 30, 5, 30), 7101000);  // pointer at c + pan
    EXPECT_DOUBLE_EQ(readoutHz(t, 0, 12, 5, 0), 7101000 + 7 * bin);
    EXPECT_EQ(frequencyLine(7100123.4, 17), "7100.123.4    17");
    EXPECT_EQ(frequencyLine(0, 0), ".000.0    0");
}

TEST(CarrierSpectrumReadout, TraceIndicesStayInsideTheBuffer)
{
    const std::pair<int64_t, int64_t> cases[] = {{-1, 65535}, {0, 0}, {5, 5},         {65535, 65535},
                                                 {65536, 65535}, {1000000, 65535}, {-65536, 0}, {-70000, 0}};
    for (auto [L, index] : cases)
        EXPECT_EQ(traceIndex(L), index) << L;
    EXPECT_EQ(signedOffset(32767), 32767);
    EXPECT_EQ(signedOffset(32768), -32768);
    EXPECT_EQ(signedOffset(65535), -1);
}

}
