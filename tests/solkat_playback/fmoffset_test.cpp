// A mistuned FM carrier gives the discriminator's output a DC level: the
// audio carries none of it. An NFM or WFM carrier 0, 2 or 4 kHz off the
// range's middle plays its tone at the level of the tuned one, with no DC and
// no sample at full scale, AGC off and on.
#include <gtest/gtest.h>

#include <numeric>

#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 7000000.0;
constexpr double kTone = 1000.0;
constexpr double kDeviation = 3000.0;
constexpr double kSeconds = 1.5;

struct FmCase {
    const char* name;
    int64_t mode;      // 2 NFM, 3 WFM
    double rate;
    double rangeHz;    // the range's width, around kCentreHz + rangeMiddle
};

struct Heard {
    double dcDbfs = 0.0;
    size_t atFullScale = 0;
    double toneDb = 0.0;
};

Heard listen(const FmCase& c, double offsetHz, bool agc)
{
    if (agc)
        agcForTones();
    else
        SetAgcParameters(0, 0, -100, 0, 0, 100);
    const double middle = 20000.0;
    const std::string name = std::string("fmoff-") + c.name + "-" + std::to_string(static_cast<int>(offsetHz)) + (agc ? "-agc" : "");
    const Recording rec = writeRecording(name + ".iq", c.rate, kSeconds, [=](double t) {
        return std::polar(0.5, 2 * M_PI * (middle + offsetHz) * t + kDeviation / kTone * std::sin(2 * M_PI * kTone * t));
    });
    const Demod d{(kCentreHz + middle - c.rangeHz / 2) / 1000, (kCentreHz + middle + c.rangeHz / 2) / 1000, 0, c.mode,
                  kCentreHz};
    const Wav w = demodToFile(rec, d, name + ".wav");
    EXPECT_TRUE(w.ok) << name;
    Heard h;
    if (w.samples.size() < 24000)
        return h;
    const double mean = std::accumulate(w.samples.begin(), w.samples.end(), 0.0) / static_cast<double>(w.samples.size());
    h.dcDbfs = 20.0 * std::log10(std::max(std::fabs(mean), 1e-12));
    h.atFullScale = static_cast<size_t>(std::count_if(w.samples.begin(), w.samples.end(),
                                                      [](float v) { return std::fabs(v) >= 32767.0f / 32768.0f; }));
    const Tone t = measureTone(w.samples, w.rate, 12000, w.samples.size() - 2400);
    EXPECT_NEAR(t.frequency, kTone, 2.0) << name;
    h.toneDb = 20.0 * std::log10(std::max(t.amplitude, 1e-12));
    return h;
}

// How far the tone may lie from the tuned one's [dB]. NFM 4 kHz off: the
// signal's sidebands reach 8 kHz from the range's middle, past its 6 kHz
// edge, and what the channel filter cuts off distorts the tone (SNR 11 dB);
// the AGC holds the distorted waveform's peaks, 2.5 dB above its tone, at
// its level. Without the DC removal it is 7 dB.
double toneTolerance(const FmCase& c, double offsetHz, bool agc)
{
    return c.mode == 2 && offsetHz > 3000.0 && agc ? 3.0 : 1.0;
}

class FmOffset : public ::testing::TestWithParam<FmCase> {};

TEST_P(FmOffset, AMistunedCarrierPlaysNoDcAndItsToneAtTheTunedLevel)
{
    const FmCase& c = GetParam();
    for (const bool agc : {false, true}) {
        const Heard tuned = listen(c, 0.0, agc);
        for (const double offset : {0.0, 2000.0, 4000.0}) {
            const Heard h = offset == 0.0 ? tuned : listen(c, offset, agc);
            std::printf("%s %s, %.0f Hz off: DC %.1f dBFS, %zu at full scale, tone %.2f dB (tuned %.2f)\n", c.name,
                        agc ? "AGC on" : "AGC off", offset, h.dcDbfs, h.atFullScale, h.toneDb, tuned.toneDb);
            SCOPED_TRACE(std::string(c.name) + (agc ? ", AGC on, " : ", AGC off, ") + std::to_string(offset) + " Hz off");
            EXPECT_LE(h.dcDbfs, -40.0);
            EXPECT_EQ(h.atFullScale, 0u);
            EXPECT_NEAR(h.toneDb, tuned.toneDb, toneTolerance(c, offset, agc));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FmOffset,
                         ::testing::Values(FmCase{"NFM", 2, 96000.0, 12000.0}, FmCase{"WFM", 3, 250000.0, 20000.0}),
                         [](const ::testing::TestParamInfo<FmCase>& i) { return std::string(i.param.name); });

}
