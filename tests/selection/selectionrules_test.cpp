// The waterfall selection's rules without a window: snapping, the default
// range and span, the drag's limits, the Control wheel's whole seconds and
// the per-mode rules of Set Bandwidth and Zero Frequency.
#include "mainwindow/selectioncommandtables.h"
#include "mainwindow/selectionrules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace {

TEST(SelectionRules, NearestStepComesFromTheRowAndSnapsHalvesAwayFromZero)
{
    struct Case {
        int64_t row;
        const char* text;
        double in, out;
    };
    const Case cases[] = {
        {0, "Free", 531.4217, 531.4217}, {-1, "", 531.4217, 531.4217},  // no row: as Free
        {3, "1 kHz", 531.4, 531},        {2, "0.5 kHz", 531.3, 531.5},  {4, "5 kHz", 532.6, 535},
        {5, "10 kHz", 534.9, 530},       {1, "0.1 kHz", 531.46, 531.5}, {3, "1 kHz", -2.3, -2},
        {3, "1 kHz", 2.5, 3},            {3, "1 kHz", -2.5, -3},        {4, "5 kHz", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.in));
        EXPECT_NEAR(snapToStep(c.in, nearestStepKHz(c.row, c.text)), c.out, 1e-9);
    }
    EXPECT_EQ(nearestStepKHz(0, "10 kHz"), 0);  // the row decides, not the text
}

TEST(SelectionRules, DefaultEndByModeAndBandwidth)
{
    struct Case {
        const char* mode;
        double bandwidth;
        double startAfter, end;
    };
    const Case cases[] = {
        {"USB", 3, 531, 534}, {"LSB", 3, 531, 534}, {"AM", 3, 528, 534},   {"SAM", 3, 528, 534},
        {"NFM", 3, 528, 534}, {"WFM", 3, 528, 534}, {"CWU", 3, 528, 534},  {"CWL", 3, 528, 534},
        {"None", 3, 528, 534}, {"", 3, 528, 534},   {"AM", 0, 531, 531},   {"USB", -2, 531, 531},
        {"AM", 0.5, 530.5, 531.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.bandwidth));
        double start = 531;
        EXPECT_EQ(defaultEndFrequency(start, c.bandwidth, c.mode), c.end);
        EXPECT_EQ(start, c.startAfter);
    }
}

TEST(SelectionRules, DefaultSecondsAroundTheRowAreHeldToTheRecording)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int64_t row;
        double seconds;
        uint64_t length;
        int64_t start, end;
    };
    const Case cases[] = {
        {10, 5, 600, 7, 12},      {10, 2.5, 600, 8, 11},   {3, 60, 600, 0, 33},
        {590, 60, 600, 560, 600}, {10, 5, 0, 7, 0},        {0, 1e300, 600, 0, 600},
        {10, inf, 600, 0, 600},   {-50, 20, 600, 0, -40},  // no lower hold on the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.seconds));
        const SecondsSpan s = defaultSecondsAround(c.row, c.seconds, c.length);
        EXPECT_EQ(s.start, c.start);
        EXPECT_EQ(s.end, c.end);
    }
    EXPECT_EQ(clampToRecording(-4, 300), 0);
    EXPECT_EQ(clampToRecording(300, 300), 300);
    EXPECT_EQ(clampToRecording(301, 300), 300);
    EXPECT_EQ(clampToRecording(7, 0), 0);
    EXPECT_EQ(clampToRecording(std::numeric_limits<int64_t>::max(), std::numeric_limits<uint64_t>::max()),
              std::numeric_limits<int64_t>::max());
}

TEST(SelectionRules, QuarterSecondsGatherIntoWholeSeconds)
{
    struct Case {
        const char* name;
        std::vector<double> steps;
        std::vector<int64_t> moves;
    };
    const Case cases[] = {
        {"four notches down the recording", {0.25, 0.25, 0.25, 0.25, 0.25}, {0, 0, 0, 1, 0}},
        {"one four-unit event", {1.0}, {1}},
        {"eight units at once", {2.0}, {2}},
        {"back up", {-0.25, -0.25, -0.25, -0.25}, {0, 0, 0, -1}},
        {"a turn drops what gathered", {0.25, 0.25, 0.25, -0.25, 0.25}, {0, 0, 0, 0, 0}},
        {"three then a two-unit event", {0.25, 0.25, 0.25, 0.5}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double carry = 0;
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(takeWholeSeconds(carry, c.steps[i]), c.moves[i]) << i;
    }
}

TEST(SelectionRules, SetBandwidthByMode)
{
    struct Case {
        int64_t mode;
        FrequencyRange old;
        double bandwidth;
        bool changes;
        FrequencyRange out;
    };
    const Case cases[] = {
        {0, {700, 710}, 2.5, true, {702.5, 707.5}},  // AM: 2B around the centre
        {3, {710, 700}, 2.5, true, {702.5, 707.5}},  // WFM, reversed edges come out ordered
        {1, {700, 710}, 1, true, {704, 706}},        {2, {700, 710}, 1, true, {704, 706}},
        {4, {700, 690}, 3, true, {700, 703}},        // USB keeps the low edge
        {6, {700, 690}, 3, true, {700, 703}},        // CWU as USB
        {5, {0, 3}, 5, true, {-2, 3}},               // LSB keeps the high edge, no clamp at 0
        {7, {0, 3}, 5, true, {-2, 3}},               // CWL as LSB
        {8, {700, 710}, 3, false, {}},               // None
        {-1, {700, 710}, 3, false, {}},              // no row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto r = rangeForBandwidth(c.mode, c.old, c.bandwidth);
        ASSERT_EQ(r.has_value(), c.changes);
        if (r) {
            EXPECT_EQ(r->low, c.out.low);
            EXPECT_EQ(r->high, c.out.high);
        }
    }
}

TEST(SelectionRules, ZeroFrequencyRoundsTheCarrierEdgesOfTheMode)
{
    struct Case {
        const char* mode;
        bool high, low;
    };
    const Case cases[] = {{"LSB", true, false}, {"USB", false, true}, {"AM", true, true},  {"SAM", true, true},
                          {"NFM", true, true},  {"WFM", true, true},  {"CWU", false, false}, {"CWL", false, false},
                          {"None", false, false}, {"", false, false}, {"FM", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const EdgesToRound e = edgesToRound(c.mode);
        EXPECT_EQ(e.high, c.high);
        EXPECT_EQ(e.low, c.low);
    }
}

TEST(SelectionCommandTables, EveryTriggerHasOneRowAndTheStepsPair)
{
    std::set<std::string> names;
    double sum = 0;
    for (const FrequencyShift& s : kFrequencyShifts) {
        EXPECT_TRUE(names.insert(s.trigger).second) << s.trigger;
        EXPECT_EQ(&frequencyShift(s.trigger), &s);
        sum += s.stepKHz;
    }
    EXPECT_EQ(sum, 0);  // every step up has its step down
    for (const BandwidthPreset& b : kBandwidthPresets) {
        EXPECT_TRUE(names.insert(b.item).second) << b.item;
        EXPECT_EQ(&bandwidthPreset(b.item), &b);
    }
    for (const SecondsNudge& n : kSecondsNudges) {
        EXPECT_TRUE(names.insert(n.button).second) << n.button;
        EXPECT_EQ(n.contextualStep, 10 * n.plainStep);
    }
    EXPECT_EQ(frequencyShift("EditShiftDemodFreqUp01kHz").stepKHz, 0.1);
    EXPECT_EQ(bandwidthPreset("EditSetBandwidthTo15kHz").kHz, 1.5);
    EXPECT_EQ(secondsNudge("CanvasButton4").plainStep, -1);
    EXPECT_THROW(frequencyShift("EditSetBandwidthTo1kHz"), std::out_of_range);
}

}  // namespace
