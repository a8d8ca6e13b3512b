// Each mode recovers a 1 kHz test tone from a synthetic recording, written to
// a WAV file through the C entries.
#include <gtest/gtest.h>

#include "dsp/demodtuning.h"
#include "playbackfixture.h"

using namespace playbacktest;

namespace {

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

// Where output sample `from` stands, from the test tone's phase there: every
// mode's tone is cos(2 pi kTone t) at recording time t (broadcast FM's after
// its de-emphasis, which turns it a little late); returns how many samples
// late the output is, within half a tone period.
double samplesLate(const std::vector<float>& x, size_t from, size_t n, double startSeconds, bool wfm)
{
    const double cycles = kTone / 48000.0;
    const wavtone::Fit f = wavtone::fitSine(x, from, n, cycles);
    const double measured = std::atan2(-f.b, f.a);
    const double deemphasis = wfm ? std::atan(2 * M_PI * kTone * 50e-6) : 0.0;
    const double expected = 2 * M_PI * kTone * (startSeconds + static_cast<double>(from) / 48000.0) - deemphasis;
    return std::remainder(expected - measured, 2 * M_PI) / (2 * M_PI * cycles);
}

// A span from second 1 to the recording's end comes out exactly as long as
// it is, each sample standing for its own time: the tone is there from the
// first sample on, and its first and last stretch are within two samples.
TEST_P(ModeTone, WritesTheWholeSpanEachSampleOnItsTime)
{
    const ModeCase& c = GetParam();
    SetAgcParameters(0, 0, -100, 0, 0, 100); // AGC off: no gain settling at the start
    const Recording rec = writeRecording(std::string("span-") + c.name + ".iq", c.rate, 5.0, c.signal);
    Demod d = c.demod;
    d.startSecond = 1;
    const Wav wav = demodToFile(rec, d, std::string("span-") + c.name + ".wav");
    ASSERT_TRUE(wav.ok);
    EXPECT_EQ(wav.samples.size(), 4u * 48000u);
    ASSERT_GE(wav.samples.size(), 4u * 48000u - 48000u);
    const bool wfm = c.demod.mode == 3;
    EXPECT_GT(rms(wav.samples, 0, 480), 0.5 * rms(wav.samples, 4800, 9600)) << "the first 10 ms are heard";
    // the last 20 ms spared: the recording's end is near
    const double first = samplesLate(wav.samples, 0, 4800, 1.0, wfm);
    const double last = samplesLate(wav.samples, wav.samples.size() - 5760, 4800, 1.0, wfm);
    std::printf("%s: %zu samples, %.2f and %.2f samples late\n", c.name, wav.samples.size(), first, last);
    EXPECT_NEAR(first, 0.0, 2.0);
    EXPECT_NEAR(last, 0.0, 2.0);
}

// Two consecutive spans written one after the other are the one span that
// covers both: sample for sample, also across the join, in every mode (the
// second's DC removal, carrier loop and de-emphasis have settled on the
// lead-in before it), with the AGC off and with it on (its gain and AM's and
// SAM's cut after it settle on the lead-in too), down to the 16-bit words.
TEST_P(ModeTone, ConsecutiveSpansJoin)
{
    const ModeCase& c = GetParam();
    const Recording rec = writeRecording(std::string("join-") + c.name + ".iq", c.rate, 6.0, c.signal);
    for (const int agcOn : {0, 1}) {
        SetAgcParameters(agcOn, 0, -100, agcOn ? 20 : 0, agcOn ? 5 : 0, 100);
        auto span = [&](int64_t from, int64_t to) {
            Demod d = c.demod;
            d.startSecond = from;
            d.endSecond = to;
            return demodToFile(rec, d, std::string("join-") + c.name + "-" + std::to_string(from) + "-" + std::to_string(to) + ".wav");
        };
        const Wav a = span(1, 3), b = span(3, 5), whole = span(1, 5);
        ASSERT_TRUE(a.ok && b.ok && whole.ok);
        ASSERT_EQ(a.samples.size(), 2u * 48000u);
        ASSERT_EQ(b.samples.size(), 2u * 48000u);
        ASSERT_EQ(whole.samples.size(), 4u * 48000u);
        std::vector<float> joined = a.samples;
        joined.insert(joined.end(), b.samples.begin(), b.samples.end());
        double worst = 0.0;
        for (size_t i = 0; i < joined.size(); ++i)
            worst = std::max(worst, static_cast<double>(std::fabs(joined[i] - whole.samples[i])));
        std::printf("%s, AGC %s: largest difference %.2e\n", c.name, agcOn ? "on" : "off", worst);
        EXPECT_LT(worst, agcOn ? 1e-4 : 1e-3) << c.name << (agcOn ? ", AGC on" : ", AGC off");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTone, ::testing::ValuesIn(modeCases()),
                         [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

// AM plays what its range holds, up to the range's edge from the carrier, as
// a receiver's audio filter after its detector does: an overmodulated tone
// (the carrier half its sidebands' sum, as selective fading leaves a
// station) has an envelope with harmonics past that edge, which no
// programme sent through the range has. A 2.5 kHz tone in a range of
// +-3 kHz plays at the level a 1.5 kHz one does, and its harmonics at 5
// and 7.5 kHz stay out; the 1.5 kHz tone's second harmonic, at 3 kHz, is
// inside and plays as the envelope has it.
TEST(AmAudioBand, StopsAtTheRangesEdge)
{
    SetAgcParameters(0, 0, -100, 0, 0, 100);
    const double f0 = 20000.0;
    struct Case {
        double tone;
        double harmonic; // the envelope's second harmonic, past the range's edge or inside it
        bool past;
    };
    double level[2] = {};
    for (const Case c : {Case{2500.0, 5000.0, true}, Case{1500.0, 3000.0, false}}) {
        const Signal overmodulated = [&](double t) {
            return 0.25 * (0.5 + std::cos(2 * M_PI * c.tone * t)) * std::polar(1.0, 2 * M_PI * f0 * t);
        };
        const std::string name = "band-" + std::to_string(static_cast<int>(c.tone));
        const Recording rec = writeRecording(name + ".iq", 96000, 1.5, overmodulated);
        const Wav wav = demodToFile(rec, {kHz(f0 - 3000), kHz(f0 + 3000), 0, 0, kCentreHz}, name + ".wav");
        ASSERT_TRUE(wav.ok);
        const size_t from = 24000, n = 48000;
        ASSERT_GE(wav.samples.size(), from + n);
        const double tone = wavtone::fitSine(wav.samples, from, n, c.tone / 48000.0).power();
        const double second = wavtone::fitSine(wav.samples, from, n, c.harmonic / 48000.0).power();
        const double third = wavtone::fitSine(wav.samples, from, n, 1.5 * c.harmonic / 48000.0).power();
        const double secondDb = 10.0 * std::log10(second / tone), thirdDb = 10.0 * std::log10(third / tone);
        std::printf("tone %.0f Hz: amplitude %.3f, harmonics %.1f and %.1f dB re the tone\n", c.tone,
                    std::sqrt(tone), secondDb, thirdDb);
        level[c.past ? 0 : 1] = std::sqrt(tone);
        if (c.past) {
            EXPECT_LT(secondDb, -60.0);
            EXPECT_LT(thirdDb, -60.0);
        } else {
            // |0.5 + cos| has its second harmonic 6.9 dB under the tone
            EXPECT_NEAR(secondDb, -6.9, 1.0);
        }
    }
    EXPECT_NEAR(20.0 * std::log10(level[0] / level[1]), 0.0, 0.5);
}


}
