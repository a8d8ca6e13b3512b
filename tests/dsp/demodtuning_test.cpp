// What a demodulation sends to libsolkat for each row of the mode pop-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dsp/demodtuning.h"

namespace {

struct TuningCase {
    const char* name;
    int64_t modeIndex;
    double low, high, pbt, toneHz;
    dsp::DemodTuning expected;
};

const TuningCase kCases[] = {
    {"AM as entered", 0, 10.0, 10.5, 0.3, 800, {0, 10.0, 10.5, 0.3}},
    {"SAM as entered", 1, 10.0, 10.5, -0.2, 800, {1, 10.0, 10.5, -0.2}},
    {"NFM as entered", 2, 10.0, 22.5, 0, 800, {2, 10.0, 22.5, 0}},
    {"WFM as entered", 3, 90000, 90200, 0, 800, {3, 90000, 90200, 0}},
    {"USB as entered", 4, 10.0, 12.8, 0.5, 800, {4, 10.0, 12.8, 0.5}},
    {"LSB as entered", 5, 9.0, 10.0, 0, 800, {5, 9.0, 10.0, 0}},
    {"None keeps mode 8", 8, 10.0, 10.5, 0.1, 800, {8, 10.0, 10.5, 0.1}},
    // the tone wider than half the band: the filter centres on the carrier
    {"CWU narrow", 6, 10.0, 10.5, 1.5, 800, {4, 9.45, 9.95, 0.55}},
    {"CWL narrow", 7, 10.0, 10.5, 1.5, 800, {5, 10.55, 11.05, -0.55}},
    // half the band wider than the tone: the filter stops at the reference
    {"CWU wide", 6, 10.0, 12.0, 1.5, 800, {4, 10.2, 12.2, 0}},
    {"CWL wide", 7, 10.0, 12.0, 1.5, 800, {5, 9.8, 11.8, -0}},
    {"CWU tone equals half the band", 6, 10.0, 11.6, 0, 800, {4, 10.0, 11.6, 0}},
    {"CWU tone 0 counts as 800 Hz", 6, 10.0, 10.5, 0, 0, {4, 9.45, 9.95, 0.55}},
    {"CWL negative tone counts as 800 Hz", 7, 10.0, 10.5, 0, -5, {5, 10.55, 11.05, -0.55}},
    {"CWU NaN tone counts as 800 Hz", 6, 10.0, 10.5, 0, std::nan(""), {4, 9.45, 9.95, 0.55}},
    {"CWU 400 Hz", 6, 7000.0, 7000.3, 0, 400, {4, 6999.75, 7000.05, 0.25}},
    {"CWU range upside down, edges as computed", 6, 12.0, 10.0, 0, 800, {4, 10.2, 8.2, 0}},
};

TEST(DemodTuning, EveryModeRowAndTheCwMapping)
{
    for (const TuningCase& c : kCases) {
        const dsp::DemodTuning got = dsp::demodTuningFor(c.modeIndex, c.low, c.high, c.pbt, c.toneHz);
        EXPECT_EQ(got.mode, c.expected.mode) << c.name;
        EXPECT_NEAR(got.lowKHz, c.expected.lowKHz, 1e-9) << c.name;
        EXPECT_NEAR(got.highKHz, c.expected.highKHz, 1e-9) << c.name;
        EXPECT_NEAR(got.pbtKHz, c.expected.pbtKHz, 1e-9) << c.name;
    }
}

TEST(DemodTuning, CwKeepsTheCarrierInsideTheFilter)
{
    // libsolkat's filter is the edges' middle plus the tuning, as wide as the edges
    for (const double bw : {0.1, 0.3, 0.5, 1.0, 3.0})
        for (const double tone : {300.0, 400.0, 800.0, 1500.0})
            for (const int64_t mode : {6, 7}) {
                const dsp::DemodTuning d = dsp::demodTuningFor(mode, 10.0, 10.0 + bw, 0, tone);
                const double c = 10.0 + bw / 2;
                const double centre = (d.lowKHz + d.highKHz) / 2 + d.pbtKHz;
                const double half = (d.highKHz - d.lowKHz) / 2;
                // at least the tone, or half the band, from either edge of the filter
                const double margin = std::min(half, tone / 1000.0);
                EXPECT_LE(std::fabs(c - centre), half - margin + 1e-9) << bw << " " << tone << " " << mode;
                const double reference = mode == 6 ? d.lowKHz : d.highKHz;
                EXPECT_NEAR(std::fabs(c - reference), tone / 1000.0, 1e-9) << "the carrier sounds at the tone";
            }
}

TEST(DemodTuning, ToneInUse)
{
    EXPECT_EQ(dsp::cwToneInUseHz(0), 800);
    EXPECT_EQ(dsp::cwToneInUseHz(-1), 800);
    EXPECT_EQ(dsp::cwToneInUseHz(650), 650);
}

}
