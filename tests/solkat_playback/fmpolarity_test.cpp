// The FM discriminator's sign: a carrier held above the tuned frequency comes
// out as a positive level, one below as a negative level, in proportion to
// the offset (NFM: 5 kHz is full scale, WFM: 75 kHz); and a carrier swept
// upward with a sawtooth comes out as a rising sawtooth (a flipped sign gives
// a falling one, which a symmetric test tone would not tell apart).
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
    void SetUp() override { SetAgcParameters(0, 0, -100, 0, 0, 100); } // AGC off, manual gain 0 dB: levels as sent
};

TEST_F(FmPolarity, AHeldCarrierComesOutWithTheSignOfItsOffset)
{
    const HeldCase cases[] = {
        {"NFM +1.5 kHz", 2, 96000, 20000, 6000, 1500, 5000},   {"NFM -1.5 kHz", 2, 96000, 20000, 6000, -1500, 5000},
        {"NFM +3 kHz", 2, 96000, 20000, 6000, 3000, 5000},     {"NFM -3 kHz", 2, 96000, -20000, 6000, -3000, 5000},
        {"WFM +30 kHz", 3, 250000, 10000, 90000, 30000, 75000}, {"WFM -30 kHz", 3, 250000, 10000, 90000, -30000, 75000},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        const double at = c.carrierHz + c.offsetHz;
        const Recording rec = writeRecording("fm-held.iq", c.rate, 1.0,
                                             [&](double t) { return std::polar(0.5, 2 * M_PI * at * t); });
        const Wav wav = demodToFile(rec, tunedOn(c), "fm-held.wav");
        ASSERT_TRUE(wav.ok);
        ASSERT_GT(wav.samples.size(), 36000u);
        // past the filters' start; the level stays the whole second
        const double early = meanOf(wav.samples, 4800, 19200), late = meanOf(wav.samples, 19200, wav.samples.size() - 2400);
        std::printf("%s: level %.4f then %.4f (offset / full scale %.4f)\n", c.name, early, late, c.offsetHz / c.fullScaleHz);
        const double want = c.offsetHz / c.fullScaleHz;
        EXPECT_NEAR(early, want, 0.05 * std::fabs(want));
        EXPECT_NEAR(late, want, 0.05 * std::fabs(want));
        // every sample, so a sign lost on a few (a block's first or last
        // ones take another path through the discriminator) shows too
        double worst = 0.0;
        for (size_t i = 4800; i < wav.samples.size() - 2400; ++i)
            worst = std::max(worst, std::fabs(wav.samples[i] - want));
        EXPECT_LT(worst, 0.01) << "a sample strays " << worst << " from the level";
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
