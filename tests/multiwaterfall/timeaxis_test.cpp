// The time scale as data (which lines get quarter ticks and hour marks) and
// as pixels in the right band.
#include "multiwaterfall/imagegeometry.h"
#include "multiwaterfall/timeaxis.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace multiwaterfall;

namespace {

constexpr int64_t k10h = 1700042400;  // 2023-11-15 10:00:00 UTC

std::vector<int64_t> linesWith(const std::vector<TimeMark>& marks, bool TimeMark::*which)
{
    std::vector<int64_t> lines;
    for (const TimeMark& m : marks)
        if (m.*which)
            lines.push_back(m.line);
    return lines;
}

}  // namespace

TEST(MultiWaterfallTimeAxis, QuarterTicksAndHourMarks)
{
    struct Case {
        const char* name;
        double first;
        int64_t secsPerLine, height;
        std::vector<int64_t> quarters, hours;
        const char* firstHourDate;
        const char* firstHourTime;
    } cases[] = {
        // 10:20:00 at 15 s: 11:00 is line 160, 11:15 line 220, 11:30 280, 11:45 340, 12:00 400.
        {"from 10:20:00", k10h + 1200, 15, 400, {220, 280, 340, 400}, {160, 400}, "2023-11-15", "11:00:00"},
        {"from 10:20:07", k10h + 1207, 15, 200, {}, {160}, "2023-11-15", "11:00:07"},
        {"within one hour", k10h + 60, 15, 200, {56, 116, 176}, {}, nullptr, nullptr},
        {"an hour a line", k10h + 900, 3600, 10, {0}, {}, nullptr, nullptr},
        {"odd minutes at 120 s", k10h + 60, 120, 100, {7}, {30, 60, 90}, "2023-11-15", "11:01:00"},
        {"across midnight", k10h + 13 * 3600 + 50 * 60, 60, 20, {}, {10}, "2023-11-16", "00:00:00"},
        {"mark on the extra line", k10h + 59 * 60, 60, 1, {}, {1}, "2023-11-15", "11:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto marks = timeAxisMarks(c.first, c.secsPerLine, c.height);
        EXPECT_EQ(linesWith(marks, &TimeMark::quarter), c.quarters);
        EXPECT_EQ(linesWith(marks, &TimeMark::hour), c.hours);
        for (const TimeMark& m : marks) {
            if (!m.hour)
                continue;
            EXPECT_EQ(m.date.toStdString(), c.firstHourDate);
            EXPECT_EQ(m.time.toStdString(), c.firstHourTime);
            break;
        }
    }
}

TEST(MultiWaterfallTimeAxis, DrawsOnlyIntoTheRightBand)
{
    const int64_t width = 100, height = 200;
    QImage composed(int(width + kRightHeaderWidth), int(height + kTopHeaderHeight), QImage::Format_RGB32);
    composed.fill(QColor(10, 20, 30));
    const auto marks = timeAxisMarks(k10h + 1200, 15, height);  // hour mark on line 160, no quarter before it
    drawTimeAxis(composed, marks, width, height);

    auto isWhite = [&](int x, int y) { return composed.pixel(x, y) == qRgb(255, 255, 255); };
    // The band is black where nothing is drawn; the waterfall and the corner are untouched.
    EXPECT_EQ(composed.pixel(int(width) + 40, 20 + 50), qRgb(0, 0, 0));
    EXPECT_EQ(composed.pixel(int(width) - 1, 20 + 160), qRgb(10, 20, 30));
    EXPECT_EQ(composed.pixel(int(width) + 5, 5), qRgb(10, 20, 30));
    // The hour tick: 10 pixels long on row 20 + 160.
    for (int x = 0; x <= 9; ++x)
        EXPECT_TRUE(isWhite(int(width) + x, 20 + 160)) << x;
    // Text stands right of the tick, above and below its row.
    int textAbove = 0, textBelow = 0;
    for (int x = int(width) + 13; x < int(width + kRightHeaderWidth); ++x)
        for (int dy = 1; dy < 12; ++dy) {
            textAbove += composed.pixel(x, 20 + 160 + 4 - dy) != qRgb(0, 0, 0);
            textBelow += composed.pixel(x, 20 + 160 + 4 + dy) != qRgb(0, 0, 0);
        }
    EXPECT_GT(textAbove, 20);
    EXPECT_GT(textBelow, 20);
}

TEST(MultiWaterfallTimeAxis, NoRowsDrawsNothing)
{
    QImage composed(180, 20, QImage::Format_RGB32);
    composed.fill(Qt::blue);
    drawTimeAxis(composed, timeAxisMarks(k10h, 15, 0), 100, 0);
    EXPECT_EQ(composed.pixel(150, 10), QColor(Qt::blue).rgb());
}

// A header's start near 2^63 s (or far before 1970) is held at the latest
// (earliest) date the calendar takes: every line shows that same second, so
// no minute passes and no mark is made.
TEST(MultiWaterfallTimeAxis, StartsBeyondTheCalendarMakeNoMarks)
{
    for (double first : {9223372036854775807.0, 1e300, -9223372036854775808.0, -1e300}) {
        SCOPED_TRACE(first);
        EXPECT_TRUE(timeAxisMarks(first, 15, 100).empty());
    }
}
