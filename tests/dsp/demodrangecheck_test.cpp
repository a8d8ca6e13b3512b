// What Play, Demod and the batch window refuse before anything starts: an
// empty span of seconds, and a kHz range that is not finite, has no width or
// lies wholly outside the band of the recording (here 7076 to 7124 kHz).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/demodrangecheck.h"

namespace {

constexpr double kCentreHz = 7100000;
constexpr double kRate = 48000;

struct SpanCase {
    const char* name;
    int64_t start, end;
    const char* problem; // "" accepted
};

TEST(DemodRangeCheck, AnEmptySpanIsNamed)
{
    const SpanCase cases[] = {
        {"one second", 0, 1, ""},
        {"nothing", 0, 0, "the span 0 to 0 seconds is empty"},
        {"reversed", 5, 0, "the span 5 to 0 seconds is empty"},
        {"start at the end", 300, 300, "the span 300 to 300 seconds is empty"},
    };
    for (const SpanCase& c : cases)
        EXPECT_EQ(dsp::spanProblem(c.start, c.end).toStdString(), c.problem) << c.name;
}

struct RangeCase {
    const char* name;
    double low, high;
    const char* problem; // "" accepted
};

TEST(DemodRangeCheck, RangesThatCannotBeDemodulatedAreNamedWithTheBand)
{
    const double inf = std::numeric_limits<double>::infinity();
    const char* outside = " lies outside the recording's band, 7076 to 7124 kHz";
    const RangeCase cases[] = {
        {"inside", 7100, 7103, ""},
        {"reversed inside: libsolkat orders the edges", 7103, 7100, ""},
        {"over the low edge", 7070, 7080, ""},
        {"over the high edge", 7120, 7130, ""},
        {"the whole band and more", 7000, 7200, ""},
        {"above", 9000, 9002, outside},
        {"just above the high edge", 7124, 7130, outside},
        {"below", 7000, 7076, outside},
        {"negative", -10, -5, outside},
        {"absurdly high", 1e19, 2e19, outside},
        {"absurdly low", -1e300, -1e299, outside},
        {"no width", 7100, 7100, " is empty"},
        {"zero", 0, 0, " is empty"},
        {"infinite high", 7100, inf, " is not finite"},
        {"infinite low", -inf, 7100, " is not finite"},
        {"not a number", std::nan(""), 7100, " is not finite"},
    };
    for (const RangeCase& c : cases) {
        const std::string got = dsp::rangeProblem(c.low, c.high, kCentreHz, kRate).toStdString();
        if (*c.problem == '\0') {
            EXPECT_EQ(got, "") << c.name;
        } else {
            EXPECT_EQ(got.rfind("the range ", 0), 0u) << c.name << ": " << got;
            EXPECT_NE(got.find(c.problem), std::string::npos) << c.name << ": " << got;
        }
    }
    EXPECT_EQ(dsp::rangeProblem(9000, 9002, kCentreHz, kRate).toStdString(),
              "the range 9000 to 9002 kHz lies outside the recording's band, 7076 to 7124 kHz");
}

TEST(DemodRangeCheck, ARecordingWithoutRateHasNoBand)
{
    const dsp::BandKHz b = dsp::recordingBandKHz(7100000, 0);
    EXPECT_EQ(b.low, 7100);
    EXPECT_EQ(b.high, 7100);
    EXPECT_NE(dsp::rangeProblem(7090, 7110, 7100000, 0), "") << "nothing to demodulate from";
}

}
