// The window's note on a list: height limit, memory budget and mixes.
#include "multiwaterfall/listnotes.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace multiwaterfall;

namespace {

ListedRecording rec(int64_t start, int64_t seconds, uint64_t rate = 192000, uint64_t centre = 7100000,
                    uint64_t bandwidth = 192000, int64_t channels = 0)
{
    ListedRecording r;
    r.start = start;
    r.seconds = seconds;
    r.sampleRate = rate;
    r.centreHz = centre;
    r.bandwidthHz = bandwidth;
    r.iqChannels = channels;
    return r;
}

constexpr int64_t k10h = 1700042400;
const QString kHeightNote = QStringLiteral("Image height will exceed 32767- files will not correctly process");
const QString kEmptyNote = QStringLiteral("Image height will be 0 - lower the seconds per line");

}  // namespace

TEST(MultiWaterfallNotes, TableOfLists)
{
    struct Case {
        const char* name;
        std::vector<ListedRecording> list;
        int64_t width, secsPerLine;
        QString text;
        bool red, refuses;
    } cases[] = {
        {"plain list", {rec(k10h, 3600), rec(k10h + 3600, 3600)}, 2048, 15, QString(), false, false},
        {"32767 rows", {rec(k10h, 32768 * 15 - 1)}, 2048, 15, QString(), false, false},
        {"32768 rows", {rec(k10h, 32768 * 15)}, 2048, 15, kHeightNote, false, true},
        {"start 0 beside today", {rec(0, 60), rec(k10h, 60)}, 2048, 15, kHeightNote, true, true},
        {"mixed rates", {rec(k10h, 60), rec(k10h, 60, 96000)}, 1024, 15,
         QStringLiteral("Mix of sample rates - they will not correctly process"), true, true},
        {"mixed centre and bandwidth", {rec(k10h, 60), rec(k10h, 60, 192000, 7200000, 96000)}, 1024, 15,
         QStringLiteral("Mix of centre frequencies, bandwidths - they will not correctly process"), true, true},
        {"mixed channels", {rec(k10h, 60, 192000, 7100000, 192000, 1), rec(k10h, 60, 192000, 7100000, 192000, 2)},
         1024, 15, QStringLiteral("Mix of 1 and 2 channel I/Q files - they will not correctly process"), true, true},
        {"0 and 1 channel are both one", {rec(k10h, 60, 192000, 7100000, 192000, 0), rec(k10h, 60, 192000, 7100000, 192000, 1)},
         1024, 15, QString(), false, false},
        {"too wide for libsolkat", {rec(k10h, 60)}, kWidestImage + 1, 15,
         QStringLiteral("Image too large for memory - reduce the width or raise the seconds per line"), true, true},
        {"a day at one second", {rec(k10h, 86400)}, 20000, 1, QString(), true, true},
        {"shorter than one line", {rec(k10h, 14)}, 1024, 15, kEmptyNote, true, true},
        {"exactly one line", {rec(k10h, 15)}, 1024, 15, QString(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListNote n = noteFor(c.list, geometryOf(c.list, c.width, c.secsPerLine));
        if (!c.text.isEmpty()) {
            EXPECT_EQ(n.text.split(QLatin1Char('\n')).first(), c.text);
        } else if (!c.red) {
            EXPECT_TRUE(n.text.isEmpty()) << n.text.toStdString();
        }
        EXPECT_EQ(n.red, c.red);
        EXPECT_EQ(n.refusesRun, c.refuses);
    }
}

// While Image Width or Seconds/Line is typed: the list's notes at the values
// the list update will use, a value below 1 taken as its fallback (1024 or
// 60 seconds, one row a minute), never a refusal of its own.
TEST(MultiWaterfallNotes, TypedFieldsAreTakenAsTheUpdateWillTakeThem)
{
    const std::vector<ListedRecording> hour{rec(k10h, 3600)};
    const QString tooLarge = QStringLiteral("Image too large for memory - reduce the width or raise the seconds per line");
    struct Case {
        const char* width;
        const char* secsPerLine;
        QString text;
        bool refuses;
    } cases[] = {
        {"1024", "0", QString(), false},      {"1024", "-15", QString(), false},   {"1024", "0.5", QString(), false},
        {"1024", "abc", QString(), false},    {"1024", "", QString(), false},      {"1024", "-1e300", QString(), false},
        {"1024", "1", QString(), false},      {"1024", "15", QString(), false},    {"1024", "3600", QString(), false},
        {"1024", "3601", kEmptyNote, true},   {"1024", "1e30", kEmptyNote, true},
        {"2000000", "15", tooLarge, true},    {"0", "15", QString(), false},       {"-5", "15", QString(), false},
        {"", "15", QString(), false},         {"1", "15", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.secsPerLine);
        const ListNote n =
            noteFor(hour, geometryOfTyped(hour, QString::fromLatin1(c.width), QString::fromLatin1(c.secsPerLine)));
        EXPECT_EQ(n.text, c.text);
        EXPECT_EQ(n.refusesRun, c.refuses);
        EXPECT_EQ(n.red, c.refuses);
    }
}

TEST(MultiWaterfallNotes, RunBytesCountBothPicturesAndTheLevels)
{
    const ImageGeometry g = geometryOf({rec(k10h, 32767 * 15)}, 2048, 15);
    const uint64_t composed = uint64_t(2128) * (32767 + 20) * 4;
    const uint64_t bitmap = uint64_t(2048) * (32767 + 2) * 4;
    ASSERT_TRUE(runBytes(g).has_value());
    EXPECT_EQ(*runBytes(g), composed + 2 * bitmap);
    EXPECT_LE(*runBytes(g), kMemoryBudgetBytes);

    ImageGeometry huge = g;
    huge.imageWidth = INT64_MAX / 2;
    EXPECT_FALSE(runBytes(huge).has_value());
}
