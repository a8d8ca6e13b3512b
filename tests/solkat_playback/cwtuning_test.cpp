// CWU and CWL as the program sends them (dsp::demodTuningFor): a carrier at
// the centre of the marked range, or mistuned from it by a snap step, sounds
// at the CW tone (plus the mistuning) as loud as the same carrier played as
// USB or LSB well inside a wide passband. AGC off, so levels compare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "dsp/demodtuning.h"
#include "playback/testhooks.h"
#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 7000000.0;
constexpr double kRate = 48000.0;
constexpr double kMarkHz = 5000.0; // centre of the marked range, from the recording's centre

struct CwCase {
    int64_t modeIndex; // 6 CWU, 7 CWL
    double bwKHz;
    double toneHz;
    double mistuneHz; // carrier from the centre of the marked range
    std::string name() const
    {
        char s[96];
        std::snprintf(s, sizeof s, "%s-bw%.1f-t%.0f-d%+.0f", modeIndex == 6 ? "CWU" : "CWL", bwKHz, toneHz, mistuneHz);
        return s;
    }
};

std::vector<CwCase> cases()
{
    std::vector<CwCase> all;
    for (const int64_t mode : {6, 7})
        for (const double bw : {0.3, 0.5, 1.0, 3.0})
            for (const double tone : {400.0, 800.0}) {
                const double d = std::min(bw * 1000.0 / 4, tone / 2);
                for (const double mistune : {0.0, -d, d})
                    all.push_back({mode, bw, tone, mistune});
            }
    return all;
}

Recording carrierRecording(const CwCase& c)
{
    const double offset = kMarkHz + c.mistuneHz;
    return writeRecording("cw-" + c.name() + ".iq", kRate, 1.5, [=](double t) { return std::polar(0.1, 2 * M_PI * offset * t); });
}

Demod cwDemod(const CwCase& c)
{
    const double markKHz = (kCentreHz + kMarkHz) / 1000.0;
    const dsp::DemodTuning d = dsp::demodTuningFor(c.modeIndex, markKHz - c.bwKHz / 2, markKHz + c.bwKHz / 2, 0, c.toneHz);
    return {d.lowKHz, d.highKHz, d.pbtKHz, d.mode, kCentreHz};
}

// The same carrier reference as the CW mapping, in a 3 kHz passband that holds
// the carrier far from either edge.
Demod sidebandDemod(const CwCase& c)
{
    const double markKHz = (kCentreHz + kMarkHz) / 1000.0, t = c.toneHz / 1000.0;
    if (c.modeIndex == 6)
        return {markKHz - t, markKHz - t + 3.0, 0, 4, kCentreHz};
    return {markKHz + t - 3.0, markKHz + t, 0, 5, kCentreHz};
}

double expectedToneHz(const CwCase& c)
{
    return c.modeIndex == 6 ? c.toneHz + c.mistuneHz : c.toneHz - c.mistuneHz;
}

Tone toneOf(const std::vector<float>& audio, int rate)
{
    // skip the filters' settling at the start and the fade at the end
    const size_t from = static_cast<size_t>(rate) * 3 / 10, to = audio.size() - static_cast<size_t>(rate) / 10;
    return audio.size() > from + static_cast<size_t>(rate) / 2 ? measureTone(audio, rate, from, to) : Tone{};
}

class CwTuning : public ::testing::Test {
protected:
    void SetUp() override { SetAgcParameters(0, 0, -100, 0, 0, 100); } // AGC off, manual gain 0 dB
};

TEST_F(CwTuning, TheCarrierSoundsAtTheToneAsLoudAsInAWidePassbandInTheFile)
{
    for (const CwCase& c : cases()) {
        const Recording rec = carrierRecording(c);
        const Wav cw = demodToFile(rec, cwDemod(c), "cw-" + c.name() + ".wav");
        const Wav ref = demodToFile(rec, sidebandDemod(c), "ref-" + c.name() + ".wav");
        ASSERT_TRUE(cw.ok && ref.ok) << c.name();
        const Tone t = toneOf(cw.samples, cw.rate), r = toneOf(ref.samples, ref.rate);
        const double db = 20.0 * std::log10(std::max(t.amplitude, 1e-12) / std::max(r.amplitude, 1e-12));
        EXPECT_NEAR(t.frequency, expectedToneHz(c), 2.0) << c.name();
        EXPECT_NEAR(r.frequency, expectedToneHz(c), 2.0) << c.name();
        EXPECT_NEAR(db, 0.0, 1.0) << c.name() << ": level against the wide passband";
        EXPECT_GE(t.snrDb, 30.0) << c.name();
    }
}

TEST_F(CwTuning, PlaybackSoundsAsTheFileDoes)
{
    CreateOstrelBackgroundThread();
    StopSoundOutput();
    setSoundOutputVolume(1.0);
    for (const CwCase& c : {CwCase{6, 0.3, 800.0, 75.0}, CwCase{7, 3.0, 400.0, -200.0}}) {
        const Recording rec = carrierRecording(c);
        const Wav file = demodToFile(rec, cwDemod(c), "cwplay-" + c.name() + ".wav");
        solkat::testing::captureQueuedSound(true);
        const Demod d = cwDemod(c);
        SetPlaybackFile(rec.path.c_str(), "", rec.bits, rec.dataStart, 0, 1000, d.lowKHz, d.highKHz, d.pbtKHz, d.centreHz,
                        rec.rate, d.mode);
        EXPECT_TRUE(waitForPlaybackEnd()) << c.name();
        // what the run gave, measured as the file is (not what a real-time
        // output took of it in time)
        const Tone p = toneOf(takeQueuedStart(), solkat::testing::soundRate()), f = toneOf(file.samples, file.rate);
        EXPECT_NEAR(p.frequency, expectedToneHz(c), 2.0) << c.name();
        EXPECT_NEAR(20.0 * std::log10(std::max(p.amplitude, 1e-12) / std::max(f.amplitude, 1e-12)), 0.0, 1.0) << c.name();
    }
    QuitOstrelThread();
}

}
