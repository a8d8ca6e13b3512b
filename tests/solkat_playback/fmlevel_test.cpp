// FM as a good receiver plays it: an NFM carrier mistuned within the range
// (its tone's sidebands cut by the range's edge) keeps its tone the strongest
// line, its harmonics about as far down as an ideal receiver of that range
// gives (2 kHz 21 dB, 3 kHz 7 dB below), at any recording rate and with the
// AGC off or on; with the AGC off, FM leaves headroom at every manual gain
// up to the default 20 dB: its full deviation peaks 3 to 9 dB below full
// scale there, and a carrier mistuned anywhere within the range plays
// neither a sample at full scale nor a DC; with the AGC on, the output level
// of a signal is what it has always been.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 7000000.0;
constexpr double kMiddle = 10000.0; // the range's middle, from the recording's centre
constexpr double kTone = 1000.0;
constexpr double kSeconds = 1.5;
constexpr double kNotChecked = std::numeric_limits<double>::quiet_NaN();

struct Agc {
    bool on;
    int64_t thresholdDbm, manualDb, slopeDb;
};
constexpr Agc kManual0{false, -100, 0, 0};
constexpr Agc kManual10{false, -100, 10, 0};
constexpr Agc kManual20{false, -100, 20, 0};
constexpr Agc kTones{true, -130, 0, 0};     // holds every signal at the AGC's target
constexpr Agc kDefault{true, -100, 20, 5};  // the program's default settings
constexpr Agc kAboveAll{true, 0, 0, 0};     // threshold above the signal: the gain stays at its largest

struct Case {
    const char* name;
    int64_t mode;          // 2 NFM, 3 WFM
    double rate;           // recording's sample rate [Hz]
    double rangeHz;        // the range's width, around kMiddle
    double deviationHz;
    double offsetHz;       // the carrier from the range's middle
    Agc agc;
    bool lines;            // the tone the strongest line, 2 kHz >= 12 dB and 3 kHz >= 3 dB below it
    double levelDb;        // the tone's level [dBFS] as it played before FM left headroom, or kNotChecked
};

struct Heard {
    size_t atFullScale = 0;
    double toneHz = 0.0, toneDb = -999.0, second = 0.0, third = 0.0; // harmonics relative to the tone [dB]
    double dcDbfs = 0.0, peakDb = 0.0; // the mean of the whole output, its peak once settled
};

double lineDb(const std::vector<float>& x, size_t from, size_t n, int rate, double hz)
{
    return 10.0 * std::log10(std::max(wavtone::fitSine(x, from, n, hz / rate).power(), 1e-30));
}

Heard listen(const Case& c)
{
    SetAgcParameters(c.agc.on ? 1 : 0, 0, c.agc.thresholdDbm, c.agc.manualDb, c.agc.slopeDb, 100);
    const Recording rec = writeRecording(std::string("fmlevel-") + c.name + ".iq", c.rate, kSeconds, [&](double t) {
        return std::polar(0.5, 2 * M_PI * (kMiddle + c.offsetHz) * t + c.deviationHz / kTone * std::sin(2 * M_PI * kTone * t));
    });
    const Demod d{(kCentreHz + kMiddle - c.rangeHz / 2) / 1000, (kCentreHz + kMiddle + c.rangeHz / 2) / 1000, 0, c.mode,
                  kCentreHz};
    const Wav w = demodToFile(rec, d, std::string("fmlevel-") + c.name + ".wav");
    EXPECT_TRUE(w.ok);
    EXPECT_GE(w.samples.size(), 60000u); // the whole 1.5 s
    Heard h;
    if (w.samples.size() < 60000)
        return h;
    h.atFullScale = static_cast<size_t>(std::count_if(w.samples.begin(), w.samples.end(),
                                                      [](float v) { return std::fabs(v) >= 32767.0f / 32768.0f; }));
    // whole cycles of the tone, the AGC settled
    const size_t from = 12000, n = static_cast<size_t>(w.rate);
    const double mean = std::accumulate(w.samples.begin(), w.samples.end(), 0.0) / static_cast<double>(w.samples.size());
    h.dcDbfs = 20.0 * std::log10(std::max(std::fabs(mean), 1e-12));
    float peak = 0.0f;
    for (size_t i = from; i < w.samples.size(); ++i)
        peak = std::max(peak, std::fabs(w.samples[i]));
    h.peakDb = 20.0 * std::log10(std::max(peak, 1e-9f));
    h.toneHz = measureTone(w.samples, w.rate, from, from + n).frequency;
    h.toneDb = lineDb(w.samples, from, n, w.rate, kTone);
    h.second = lineDb(w.samples, from, n, w.rate, 2 * kTone) - h.toneDb;
    h.third = lineDb(w.samples, from, n, w.rate, 3 * kTone) - h.toneDb;
    return h;
}

const Case kCases[] = {
    // mistuned within the range: the carrier 5 kHz off the middle of 12 kHz
    {"NFM48kUp5kOff", 2, 48000, 12000, 3000, 5000, kManual0, true, kNotChecked},
    {"NFM48kDown5kOff", 2, 48000, 12000, 3000, -5000, kManual0, true, kNotChecked},
    {"NFM48kUp5kOn", 2, 48000, 12000, 3000, 5000, kTones, true, kNotChecked},
    {"NFM48kDown5kOn", 2, 48000, 12000, 3000, -5000, kTones, true, kNotChecked},
    {"NFM250kUp5kOff", 2, 250000, 12000, 3000, 5000, kManual0, true, kNotChecked},
    {"NFM250kDown5kOff", 2, 250000, 12000, 3000, -5000, kManual0, true, kNotChecked},
    {"NFM250kUp5kOn", 2, 250000, 12000, 3000, 5000, kTones, true, kNotChecked},
    {"NFM250kDown5kOn", 2, 250000, 12000, 3000, -5000, kTones, true, kNotChecked},
    // tuned, AGC off: headroom at every manual gain up to the default
    {"NFM48kManual0", 2, 48000, 12000, 3000, 0, kManual0, false, kNotChecked},
    {"NFM48kManual10", 2, 48000, 12000, 3000, 0, kManual10, false, kNotChecked},
    {"NFM48kManual20", 2, 48000, 12000, 3000, 0, kManual20, false, kNotChecked},
    {"NFM250kManual20", 2, 250000, 12000, 3000, 0, kManual20, false, kNotChecked},
    {"WFM250kManual0", 3, 250000, 180000, 50000, 0, kManual0, false, kNotChecked},
    {"WFM250kManual10", 3, 250000, 180000, 50000, 0, kManual10, false, kNotChecked},
    {"WFM250kManual20", 3, 250000, 180000, 50000, 0, kManual20, false, kNotChecked},
    // tuned, AGC on: the level it always had
    {"NFM48kTones", 2, 48000, 12000, 3000, 0, kTones, false, -5.91},
    {"NFM48kDefault", 2, 48000, 12000, 3000, 0, kDefault, false, -1.64},
    {"NFM48kAboveAll", 2, 48000, 12000, 3000, 0, kAboveAll, false, -20.45},
    {"NFM250kAboveAll", 2, 250000, 12000, 3000, 0, kAboveAll, false, -20.48},
    {"WFM250kTones", 3, 250000, 180000, 50000, 0, kTones, false, -6.00},
    {"WFM250kDefault", 3, 250000, 180000, 50000, 0, kDefault, false, -1.70},
    {"WFM250kAboveAll", 3, 250000, 180000, 50000, 0, kAboveAll, false, -19.92},
};

class FmLevel : public ::testing::TestWithParam<Case> {};

TEST_P(FmLevel, PlaysWithinFullScaleAtItsLevelAndWithoutHarmonics)
{
    const Case& c = GetParam();
    const Heard h = listen(c);
    std::printf("%s: %zu at full scale, strongest %.1f Hz, tone %.2f dBFS, 2 kHz %+.1f dB, 3 kHz %+.1f dB\n", c.name,
                h.atFullScale, h.toneHz, h.toneDb, h.second, h.third);
    EXPECT_EQ(h.atFullScale, 0u);
    if (c.lines) {
        EXPECT_NEAR(h.toneHz, kTone, 2.0);
        EXPECT_LE(h.second, -12.0);
        EXPECT_LE(h.third, -3.0);
    }
    if (!std::isnan(c.levelDb)) {
        EXPECT_NEAR(h.toneDb, c.levelDb, 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FmLevel, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// With the AGC off, at every manual gain up to the default: a carrier
// mistuned anywhere within the range (the clicks of one whose sidebands the
// range's edge cuts the loudest, 5 dB above a tuned tone's peak) plays no
// sample at full scale and no DC, and at the default gain a signal of full
// deviation peaks 3 to 9 dB below full scale, so 1.4 times it plays unclipped.
struct ManualCase {
    const char* name;
    int64_t mode;
    double rate, rangeHz, deviationHz, offsetHz;
    double peakLowDb, peakHighDb; // at the default manual gain [dBFS], or kNotChecked
};

const ManualCase kManualCases[] = {
    {"NFM48kUp2k", 2, 48000, 12000, 3000, 2000, kNotChecked, kNotChecked},
    {"NFM48kDown5k", 2, 48000, 12000, 3000, -5000, kNotChecked, kNotChecked},
    {"NFM48kUp5k1", 2, 48000, 12000, 3000, 5100, kNotChecked, kNotChecked},
    {"NFM48kAtEdge", 2, 48000, 12000, 3000, 6000, kNotChecked, kNotChecked},
    {"NFM250kUp5k", 2, 250000, 12000, 3000, 5000, kNotChecked, kNotChecked},
    {"NFM250kDown5k1", 2, 250000, 12000, 3000, -5100, kNotChecked, kNotChecked},
    {"NFM250kAtEdge", 2, 250000, 12000, 3000, -6000, kNotChecked, kNotChecked},
    {"WFM250kUp50k", 3, 250000, 180000, 50000, 50000, kNotChecked, kNotChecked},
    {"WFM250kUp89k", 3, 250000, 180000, 50000, 89000, kNotChecked, kNotChecked},
    {"WFM250kAtEdge", 3, 250000, 180000, 50000, -90000, kNotChecked, kNotChecked},
    {"NFM48kFullDeviation", 2, 48000, 12000, 5000, 0, -9.0, -3.0},
    {"NFM250kFullDeviation", 2, 250000, 12000, 5000, 0, -9.0, -3.0},
    {"WFM250kFullDeviation", 3, 250000, 180000, 75000, 0, -9.0, -3.0},
    {"NFM48kOverDeviated", 2, 48000, 12000, 7000, 0, kNotChecked, kNotChecked},
    {"WFM250kOverDeviated", 3, 250000, 180000, 105000, 0, kNotChecked, kNotChecked},
};

class FmManualGain : public ::testing::TestWithParam<ManualCase> {};

TEST_P(FmManualGain, PlaysWithinFullScaleWithoutDc)
{
    const ManualCase& m = GetParam();
    for (const Agc agc : {kManual0, kManual10, kManual20}) {
        const std::string name = std::string(m.name) + "Manual" + std::to_string(agc.manualDb);
        const Case c{name.c_str(), m.mode, m.rate, m.rangeHz, m.deviationHz, m.offsetHz, agc, false, kNotChecked};
        const Heard h = listen(c);
        std::printf("%s: %zu at full scale, DC %.1f dBFS, peak %.2f dBFS\n", name.c_str(), h.atFullScale, h.dcDbfs,
                    h.peakDb);
        EXPECT_EQ(h.atFullScale, 0u) << name;
        EXPECT_LE(h.dcDbfs, -40.0) << name;
        if (agc.manualDb == kManual20.manualDb && !std::isnan(m.peakLowDb)) {
            EXPECT_GE(h.peakDb, m.peakLowDb) << name;
            EXPECT_LE(h.peakDb, m.peakHighDb) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FmManualGain, ::testing::ValuesIn(kManualCases),
                         [](const ::testing::TestParamInfo<ManualCase>& i) { return std::string(i.param.name); });

}
