// The FM discriminator's sign: a carrier that moves from the tuned frequency
// to above it comes out as a positive step, one that moves below as a
// negative step, in proportion to the offset (with a manual gain of 28 dB,
// NFM: 5 kHz is full scale, WFM: 75 kHz), which the DC removal then takes
// back out as a mistuned carrier's level; and a carrier swept upward with a
// sawtooth comes out as a rising sawtooth (a flipped sign gives a falling
// one, which a symmetric test tone would not tell apart).
#include <gtest/gtest.h>

#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 7000000.0;

struct HeldCase {
    const char* name;
    int64_t mode;          // 2 NFM, 3 WFM
    double rate;           // recording's sample rate [Hz]
    double carrierHz;      // the tuned frequency, from the recording's centre
    double halfWidthHz;    // half the marked range
    double offsetHz;       // where the carrier is held, from the tuned frequency
    double fullScaleHz;    // the deviation that plays at full scale
};

double meanOf(const std::vector<float>& x, size_t from, size_t to)
{
    double s = 0.0;
    for (size_t i = from; i < to; ++i)
        s += x[i];
    return to > from ? s / static_cast<double>(to - from) : 0.0;
}

Demod tunedOn(const HeldCase& c)
{
    return {(kCentreHz + c.carrierHz - c.halfWidthHz) / 1000.0, (kCentreHz + c.carrierHz + c.halfWidthHz) / 1000.0, 0,
            c.mode, kCentreHz};
}

class FmPolarity : public ::testing::Test {
protected:
    // AGC off; a manual gain of 28 dB makes up FM's headroom: levels as sent
    void SetUp() override { SetAgcParameters(0, 0, -100, 28, 0, 100); }
};

// The audio's DC removal: one pole at 30 Hz on the 48 kHz output.
constexpr double kDcPole = 1.0 - 2.0 * M_PI * 30.0 / 48000.0;

TEST_F(FmPolarity, AHeldCarrierComesOutWithTheSignOfItsOffset)
{
    const HeldCase cases[] = {
        {"NFM +1.5 kHz", 2, 96000, 20000, 6000, 1500, 5000},   {"NFM -1.5 kHz", 2, 96000, 20000, 6000, -1500, 5000},
        {"NFM +3 kHz", 2, 96000, 20000, 6000, 3000, 5000},     {"NFM -3 kHz", 2, 96000, -20000, 6000, -3000, 5000},
        {"WFM +30 kHz", 3, 250000, 10000, 90000, 30000, 75000}, {"WFM -30 kHz", 3, 250000, 10000, 90000, -30000, 75000},
    };
    constexpr double kStep = 0.5; // [s]: tuned before, held at the offset after
    const size_t step = static_cast<size_t>(kStep * 48000);
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Recording rec = writeRecording("fm-held.iq", c.rate, 1.0, [&](double t) {
            return std::polar(0.5, 2 * M_PI * (c.carrierHz * t + (t > kStep ? c.offsetHz * (t - kStep) : 0.0)));
        });
        const Wav wav = demodToFile(rec, tunedOn(c), "fm-held.wav");
        ASSERT_TRUE(wav.ok);
        ASSERT_GT(wav.samples.size(), 36000u);
        // the step's size from its area: the DC removal's decay sums to
        // size / (1 - pole), whatever the filters smear
        double area = 0.0;
        for (size_t i = step - 480; i < step + 4800; ++i)
            area += wav.samples[i];
        const double size = area * (1.0 - kDcPole);
        const double tuned = meanOf(wav.samples, 4800, step - 480);
        const double want = c.offsetHz / c.fullScaleHz;
        std::printf("%s: step %.4f (offset / full scale %.4f), tuned level %.5f\n", c.name, size, want, tuned);
        EXPECT_NEAR(size, want, 0.05 * std::fabs(want));
        EXPECT_NEAR(tuned, 0.0, 0.01 * std::fabs(want));
        // every sample after the filters' smear of the step follows the
        // decay, so a sign lost on a few (a block's first or last ones take
        // another path through the discriminator) shows too
        double worst = 0.0;
        for (size_t i = step + 96; i < wav.samples.size() - 2400; ++i)
            worst = std::max(worst, std::fabs(wav.samples[i] - want * std::pow(kDcPole, static_cast<double>(i - step))));
        EXPECT_LT(worst, 0.01) << "a sample strays " << worst << " from the decaying level";
    }
}

// A sawtooth sweep of the carrier, 200 Hz: 2 ms up over ±2 kHz, then a jump
// back. The output's slope over the ramps has the sweep's sign, and it jumps
// down once a period.
TEST_F(FmPolarity, AnUpwardSweepComesOutRising)
{
    const double sweepHz = 200.0, spanHz = 2000.0, carrierHz = 20000.0;
    const Recording rec = writeRecording("fm-saw.iq", 96000, 1.0, [&](double t) {
        // phase of a carrier whose frequency is carrier + span * (2 frac(t f) - 1)
        const double cycles = t * sweepHz, k = std::floor(cycles), u = cycles - k;
        const double phase = carrierHz * t + spanHz / sweepHz * (u * u - u);
        return std::polar(0.5, 2 * M_PI * phase);
    });
    const HeldCase tune{"", 2, 96000, carrierHz, 6000, 0, 5000};
    const Wav wav = demodToFile(rec, tunedOn(tune), "fm-saw.wav");
    ASSERT_TRUE(wav.ok);
    ASSERT_GT(wav.samples.size(), 36000u);
    // sample to sample: most steps rise a little, a few fall a lot
    size_t rising = 0, falling = 0;
    double biggestFall = 0.0, biggestRise = 0.0;
    for (size_t i = 9600; i + 1 < wav.samples.size() - 2400; ++i) {
        const double d = wav.samples[i + 1] - wav.samples[i];
        (d > 0 ? rising : falling)++;
        biggestFall = std::min(biggestFall, d);
        biggestRise = std::max(biggestRise, d);
    }
    std::printf("sawtooth: %zu steps up, %zu down, largest up %.4f, largest down %.4f\n", rising, falling, biggestRise,
                biggestFall);
    EXPECT_GT(rising, 3 * falling);
    EXPECT_GT(-biggestFall, 3 * biggestRise);
}

}
