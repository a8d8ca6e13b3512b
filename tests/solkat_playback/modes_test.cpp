// Each mode recovers a 1 kHz test tone from a synthetic recording, written to
// a WAV file through the C entries.
#include <gtest/gtest.h>

#include "dsp/demodtuning.h"
#include "playbackfixture.h"

using namespace playbacktest;

namespace {

// The program quits the playback thread when its main window closes; the
// test program does the same, so no run outlives it.
class QuitAtEnd : public ::testing::Environment {
public:
    void TearDown() override { QuitOstrelThread(); }
};
const auto* const kQuitAtEnd = ::testing::AddGlobalTestEnvironment(new QuitAtEnd);

constexpr double kCentreHz = 7000000.0;
constexpr double kTone = 1000.0;

struct ModeCase {
    const char* name;
    double rate;
    Signal signal;
    Demod demod;
};

// A carrier `offsetHz` from the recording's centre.
Signal amSignal(double offsetHz, double depth)
{
    return [=](double t) {
        return 0.25 * (1.0 + depth * std::cos(2 * M_PI * kTone * t)) * std::polar(1.0, 2 * M_PI * offsetHz * t);
    };
}

Signal fmSignal(double offsetHz, double deviationHz)
{
    return [=](double t) {
        return std::polar(0.5, 2 * M_PI * offsetHz * t + deviationHz / kTone * std::sin(2 * M_PI * kTone * t));
    };
}

Signal toneAt(double offsetHz, double amplitude = 0.3)
{
    return [=](double t) { return std::polar(amplitude, 2 * M_PI * offsetHz * t); };
}

double kHz(double offsetHz)
{
    return (kCentreHz + offsetHz) / 1000.0;
}

// CW as the program sends it.
Demod cwDemod(bool upper, double lowKHz, double highKHz, double toneKHz)
{
    const dsp::DemodTuning d = dsp::demodTuningFor(upper ? 6 : 7, lowKHz, highKHz, 0, toneKHz * 1000.0);
    return {d.lowKHz, d.highKHz, d.pbtKHz, d.mode, kCentreHz};
}

std::vector<ModeCase> modeCases()
{
    const double f0 = 20000.0;
    return {
        {"AM30", 96000, amSignal(f0, 0.3), {kHz(f0 - 5000), kHz(f0 + 5000), 0, 0, kCentreHz}},
        {"SAM30", 96000, amSignal(f0, 0.3), {kHz(f0 - 5000), kHz(f0 + 5000), 0, 1, kCentreHz}},
        {"NFM3k", 96000, fmSignal(f0, 3000), {kHz(f0 - 6000), kHz(f0 + 6000), 0, 2, kCentreHz}},
        {"WFM75k", 250000, fmSignal(10000, 75000), {kHz(10000 - 90000), kHz(10000 + 90000), 0, 3, kCentreHz}},
        {"USB", 96000, toneAt(f0 + kTone), {kHz(f0), kHz(f0 + 2800), 0, 4, kCentreHz}},
        {"LSB", 96000, toneAt(f0 - kTone), {kHz(f0 - 2800), kHz(f0), 0, 5, kCentreHz}},
        {"CWU", 96000, toneAt(f0), cwDemod(true, kHz(f0 - 250), kHz(f0 + 250), kTone / 1000.0)},
        {"CWL", 96000, toneAt(f0), cwDemod(false, kHz(f0 - 250), kHz(f0 + 250), kTone / 1000.0)},
    };
}

class ModeTone : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTone, RecoversTheTestTone)
{
    const ModeCase& c = GetParam();
    agcForTones();
    const Recording rec = writeRecording(std::string("mode-") + c.name + ".iq", c.rate, 1.5, c.signal);
    const Wav wav = demodToFile(rec, c.demod, std::string("mode-") + c.name + ".wav");
    ASSERT_TRUE(wav.ok);
    ASSERT_EQ(wav.rate, 48000);
    ASSERT_NEAR(static_cast<double>(wav.samples.size()), 1.5 * 48000, 48000 * 0.05);
    const Tone t = measureTone(wav.samples, wav.rate, 24000, wav.samples.size() - 2400);
    std::printf("%s: %.3f Hz, SNR %.1f dB\n", c.name, t.frequency, t.snrDb);
    EXPECT_NEAR(t.frequency, kTone, 2.0);
    EXPECT_GE(t.snrDb, 40.0);
    EXPECT_GT(t.amplitude, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTone, ::testing::ValuesIn(modeCases()),
                         [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });


}
