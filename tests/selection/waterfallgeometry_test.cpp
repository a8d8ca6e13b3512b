// Canvas pixels to kHz and to seconds of recording, as the selection
// handlers take them; and the drag guard's clock.
#include "mainwindow/waterfallgeometry.h"
#include "platform/sys/monotonicclock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

WaterfallGeometry geometry(uint64_t bandwidth, uint64_t center, int64_t width)
{
    WaterfallGeometry g;
    g.bandwidthHz = bandwidth;
    g.centerHz = center;
    g.canvasWidth = width;
    g.canvasHeight = 771;
    return g;
}

TEST(WaterfallGeometry, ColumnsSpanTheWholeBandAtAnyWidth)
{
    struct Case {
        uint64_t bandwidth, center;
        int64_t width, x;
        double kHz;
        int64_t bin;
    };
    const Case cases[] = {
        {250000, 7100000, 736, 0, 6975, 0},     {250000, 7100000, 736, 368, 7100, 1024},
        {250000, 7100000, 736, 736, 7225, 2048}, {48000, 1000000, 1000, 500, 1000, 1024},
        {2000000, 100000000, 2048, 1, 99000 + 2000.0 / 2048, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const WaterfallGeometry g = geometry(c.bandwidth, c.center, c.width);
        EXPECT_NEAR(g.columnKHz(c.x), c.kHz, 1e-9);
        EXPECT_NEAR(g.hoverKHz(c.x), c.kHz, 1e-6);
        EXPECT_EQ(g.binAt(c.x), c.bin);
        EXPECT_NEAR(double(g.columnOf(g.columnKHz(c.x))), double(c.x), 1.0);
    }
}

TEST(WaterfallGeometry, NoBandOrNoWidthGivesNoUndefinedColumn)
{
    const WaterfallGeometry noBand = geometry(0, 7100000, 736);
    EXPECT_EQ(noBand.columnKHz(300), 7100);
    const int64_t c = noBand.columnOf(7101);
    EXPECT_TRUE(c == std::numeric_limits<int64_t>::max() || c == std::numeric_limits<int64_t>::min());
    EXPECT_EQ(noBand.columnOf(7100), 0);  // 0 / 0 is NaN: column 0
    const WaterfallGeometry noWidth = geometry(250000, 7100000, 0);
    EXPECT_EQ(noWidth.binAt(0), 0);
    EXPECT_EQ(noWidth.binAt(5), std::numeric_limits<int64_t>::max());
}

// Row under y: the paint's placement. A short picture sits at the bottom;
// with the scroll range set its scroll bar holds the negative maximum, and
// the row is the same whichever value it holds.
TEST(WaterfallGeometry, RowUnderThePointerFollowsThePaint)
{
    struct Case {
        const char* name;
        bool picture;
        int64_t pictureHeight, scroll, y, row;
    };
    const Case cases[] = {
        {"short picture, scroll range set", true, 300, -471, 600, 129},
        {"short picture, scroll bar at 0", true, 300, 0, 600, 129},
        {"short picture, band above it", true, 300, -471, 10, -461},
        {"tall picture scrolled", true, 3600, 120, 35, 155},
        {"tall picture at the top", true, 3600, 0, 770, 770},
        {"no picture", false, 0, 120, 35, 155},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaterfallGeometry g = geometry(250000, 7100000, 736);
        g.hasPicture = c.picture;
        g.pictureHeight = c.pictureHeight;
        g.scrollValue = c.scroll;
        EXPECT_EQ(g.rowAt(c.y), c.row);
    }
}

TEST(MonotonicClock, RunsForwardAndTakesATestClock)
{
    const double a = monotonicSeconds();
    EXPECT_GE(monotonicSeconds(), a);
    double now = 5.0;
    setMonotonicClockForTesting([&now] { return now; });
    EXPECT_EQ(monotonicSeconds(), 5.0);
    now = 7.5;
    EXPECT_EQ(monotonicSeconds(), 7.5);
    setMonotonicClockForTesting({});
    EXPECT_GE(monotonicSeconds(), a);
}

}  // namespace
