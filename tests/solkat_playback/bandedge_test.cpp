// At the band's edges: a range that runs past the recording's band plays only
// what lies inside it (no station from the band's other edge, which the shift
// to baseband would wrap around the sample rate), and a USB or LSB passband
// wider than the audio holds does not fold its top back into the audio. Each
// case has a control carrier inside the passband and one that must not be
// heard; everything in the output but the control tone stays 60 dB below it.
#include <gtest/gtest.h>

#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 7100000.0;
constexpr double kSeconds = 1.5;

struct EdgeCase {
    const char* name;
    double rate;
    int64_t mode;
    double lowKHz, highKHz;
    double controlKHz; // a carrier inside the passband (AM: 50 % modulated by 1 kHz)
    double audioHz;    // where the control sounds
    double unwantedKHz; // a carrier that must not be heard
};

const EdgeCase kCases[] = {
    // 48 kS/s: band 7076-7124; 7078 + 48 = 7122 + 4 would sound at 4 kHz
    {"UsbPastTop", 48000, 4, 7122, 7130, 7122.8, 800, 7078},
    {"LsbPastBottom", 48000, 5, 7070, 7078, 7077.2, 800, 7122},
    // the range's centre 7122 would take 7078 (wrapped to 7126) into the channel
    {"AmPastTop", 48000, 0, 7116, 7128, 7120, 1000, 7078},
    {"AmPastBottom", 48000, 0, 7072, 7084, 7080, 1000, 7122},
    // 96 kS/s: band 7052-7148; 7054 + 96 = 7146 + 4
    {"UsbPastTop96k", 96000, 4, 7146, 7154, 7146.8, 800, 7054},
    // 26 kHz into the passband, which 48 kHz audio cannot hold: 22 kHz if folded
    {"UsbWiderThanAudio", 96000, 4, 7100, 7130, 7101, 1000, 7126},
    {"LsbWiderThanAudio", 96000, 5, 7070, 7100, 7099, 1000, 7074},
};

std::complex<double> carrier(double t, double kHz, double amplitude)
{
    return std::polar(amplitude, 2 * M_PI * (kHz * 1000.0 - kCentreHz) * t);
}

// Everything of x[from, to) but the tone at `hz`, relative to that tone [dB].
double othersBelowToneDb(const std::vector<float>& x, int rate, size_t from, size_t to, double hz)
{
    const size_t n = to - from;
    const double cycles = hz / rate;
    const wavtone::Fit f = wavtone::fitSine(x, from, n, cycles);
    const double mean = f.sum / static_cast<double>(n);
    double rest = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double w = 2.0 * M_PI * cycles * static_cast<double>(i);
        const double e = x[from + i] - mean - f.a * std::cos(w) - f.b * std::sin(w);
        rest += e * e;
    }
    return 10.0 * std::log10(std::max(rest / static_cast<double>(n), 1e-30) / (0.5 * f.power()));
}

class BandEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(BandEdge, OnlyTheControlCarrierIsHeard)
{
    const EdgeCase& c = GetParam();
    SetAgcParameters(0, 0, -100, 0, 0, 100); // AGC off, manual gain 0 dB: levels compare directly
    const bool am = c.mode == 0;
    const Recording rec = writeRecording(std::string("edge-") + c.name + ".iq", c.rate, kSeconds, [&](double t) {
        const double control = am ? 0.25 * (1.0 + 0.5 * std::cos(2 * M_PI * c.audioHz * t)) : 0.3;
        return carrier(t, c.controlKHz, control) + carrier(t, c.unwantedKHz, 0.3);
    });
    const Wav w = demodToFile(rec, {c.lowKHz, c.highKHz, 0, c.mode, kCentreHz}, std::string("edge-") + c.name + ".wav");
    ASSERT_TRUE(w.ok);
    ASSERT_GT(w.samples.size(), 48000u);
    const size_t from = 12000, to = w.samples.size() - 4800; // past the start-up of the DC block
    ASSERT_GT(rms(w.samples, from, to), 0.05) << "the control carrier is heard";
    const double db = othersBelowToneDb(w.samples, w.rate, from, to, c.audioHz);
    std::printf("%s: all but the control %.1f dB\n", c.name, db);
    EXPECT_LE(db, -60.0);
}

INSTANTIATE_TEST_SUITE_P(Ranges, BandEdge, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& i) { return std::string(i.param.name); });

}
