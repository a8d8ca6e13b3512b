// The multi-file picture's geometry: span, height, fallbacks, row placement
// and clipping.
#include "multiwaterfall/imagegeometry.h"

#include <gtest/gtest.h>

using namespace multiwaterfall;

namespace {

constexpr int64_t k10h = 1700042400;  // 2023-11-15 10:00:00 UTC

ListedRecording rec(int64_t start, int64_t seconds)
{
    ListedRecording r;
    r.start = start;
    r.seconds = seconds;
    return r;
}

struct GeometryCase {
    const char* name;
    std::vector<ListedRecording> list;
    int64_t secsPerLine;
    double seconds;
    int64_t height;
    double first;
    int64_t longest;
};

}  // namespace

TEST(MultiWaterfallGeometry, SpanAndHeightFromTheList)
{
    const GeometryCase cases[] = {
        {"one hour at 15 s", {rec(k10h, 3600)}, 15, 3600, 240, k10h, 3600},
        {"gap counts", {rec(k10h, 1800), rec(k10h + 3600, 1800)}, 15, 5400, 360, k10h, 1800},
        {"overlap counts once", {rec(k10h, 3600), rec(k10h + 1800, 3600)}, 15, 5400, 360, k10h, 3600},
        {"later batch starts earlier", {rec(k10h + 3600, 600), rec(k10h, 600)}, 60, 4200, 70, k10h, 600},
        {"32768 rows", {rec(k10h, 32768 * 15)}, 15, 32768 * 15, 32768, k10h, 32768 * 15},
        {"32767.93 rows truncated", {rec(k10h, 32768 * 15 - 1)}, 15, 32768 * 15 - 1, 32767, k10h, 32768 * 15 - 1},
        {"shorter than a line", {rec(k10h, 10)}, 15, 10, 0, k10h, 10},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageGeometry g = geometryOf(c.list, 2048, c.secsPerLine);
        EXPECT_DOUBLE_EQ(g.seconds, c.seconds);
        EXPECT_EQ(g.imageHeight, c.height);
        EXPECT_DOUBLE_EQ(g.firstTimestamp, c.first);
        EXPECT_EQ(g.longestFileSeconds, c.longest);
        EXPECT_EQ(g.composedWidth(), 2048 + 80);
        EXPECT_EQ(g.composedHeight(), c.height + 20);
    }
}

TEST(MultiWaterfallGeometry, RecordingBitmapHasTwoSpareRows)
{
    const ImageGeometry g = geometryOf({rec(k10h, 3600), rec(k10h, 100)}, 1024, 15);
    EXPECT_EQ(g.recordingRows(), 242);
}

TEST(MultiWaterfallGeometry, TypedWholeNumbersAndFallbacks)
{
    struct Case {
        const char* text;
        int64_t fallback;
        int64_t value;
        const char* replacement;  // nullptr: the field keeps its text
    } cases[] = {
        {"0", 60, 60, "60"},       {"-15", 60, 60, "60"},        {"0.5", 60, 60, "60"},
        {"2.9", 60, 2, nullptr},   {"15", 60, 15, nullptr},      {"", 60, 60, "60"},
        {"abc", 60, 60, "60"},     {"0", 1024, 1024, "1024"},    {"-1", 1024, 1024, "1024"},
        {"1", 1024, 1, nullptr},   {"2048.7", 1024, 2048, nullptr}, {"1e300", 1024, INT64_MAX, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedWhole t = typedWhole(QString::fromLatin1(c.text), c.fallback);
        EXPECT_EQ(t.value, c.value);
        if (c.replacement)
            EXPECT_EQ(t.replacementText, QString::fromLatin1(c.replacement));
        else
            EXPECT_FALSE(t.replacementText.has_value());
    }
}

TEST(MultiWaterfallGeometry, FirstRowOfARecording)
{
    EXPECT_EQ(firstRowOf(k10h + 300, k10h, 15), 40);
    EXPECT_EQ(firstRowOf(k10h + 100, k10h, 15), 26);  // 26.67 truncated
    EXPECT_EQ(firstRowOf(k10h, k10h, 15), 20);
    EXPECT_EQ(firstRowOf(k10h - 150, k10h, 15), 10);
}

TEST(MultiWaterfallGeometry, RowCopiesAreClippedToTheWaterfallArea)
{
    struct Case {
        const char* name;
        int64_t firstRow, lines, bitmapRows, imageHeight;
        RowCopy expected;
    } cases[] = {
        {"inside", 40, 10, 100, 100, {0, 40, 10}},
        {"lines beyond the bitmap", 20, 500, 100, 1000, {0, 20, 100}},
        {"runs past the bottom", 110, 20, 100, 100, {0, 110, 10}},
        {"starts above the area", 10, 20, 100, 100, {10, 20, 10}},
        {"wholly above", -50, 20, 100, 100, {0, 0, 0}},
        {"wholly below", 120, 20, 100, 100, {0, 0, 0}},
        {"no lines", 40, 0, 100, 100, {0, 0, 0}},
        {"empty area", 20, 10, 100, 0, {0, 0, 0}},
        {"far away", INT64_MIN, 10, 100, 100, {0, 0, 0}},
        {"far below", INT64_MAX, 10, 100, 100, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowCopy r = clipRows(c.firstRow, c.lines, c.bitmapRows, c.imageHeight);
        EXPECT_EQ(r.rows, c.expected.rows);
        if (c.expected.rows) {
            EXPECT_EQ(r.sourceRow, c.expected.sourceRow);
            EXPECT_EQ(r.destRow, c.expected.destRow);
        }
    }
}
