// The AGC switched on or off during a run, at the program's start-up
// settings (on, no hang, threshold -100, manual 20, slope 5, decay 100): in
// every mode a signal that plays within full scale both ways plays on with
// no sample at full scale, going from the level it had to the one it
// settles to with no stretch more than 3 dB above both. The chain and the AGC run here as a run drives them, the settings
// changed at a known output sample, so the switch falls where it is meant to
// whatever the machine's pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "agc/agc.h"
#include "demod/demodchain.h"
#include "dsp/demodtuning.h"
#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kTone = 1000.0;
// -26 dBFS: a tone in USB at -20 dBFS reaches full scale at the manual gain
// of 20 dB (FM's level is the same at any strength)
constexpr double kSignal = 0.05;
constexpr double kMiddle = 10000.0; // the signal's place, from the recording's centre [Hz]
constexpr int kAudioRate = 48000;
constexpr double kSeconds = 4.5;
constexpr double kSwitchSeconds[] = {1.5, 3.0};
constexpr double kSettledSeconds = 0.2; // the stretches before a switch and before the next one
constexpr size_t kWindow = kAudioRate / 100; // level windows of 10 ms: ten of the tone's cycles

struct ModeCase {
    const char* name;
    int64_t modeIndex; // as the program's mode pop-up (CWU and CWL go out as USB and LSB)
    double rate;
    double lowHz, highHz; // the marked range, from the recording's centre
    Signal signal;
};

Signal amSignal()
{
    return [](double t) {
        return kSignal * (1.0 + 0.5 * std::cos(2 * M_PI * kTone * t)) * std::polar(1.0, 2 * M_PI * kMiddle * t);
    };
}

Signal fmSignal(double deviationHz)
{
    return [=](double t) {
        return std::polar(kSignal, 2 * M_PI * kMiddle * t + deviationHz / kTone * std::sin(2 * M_PI * kTone * t));
    };
}

Signal toneAt(double offsetHz)
{
    return [=](double t) { return std::polar(kSignal, 2 * M_PI * (kMiddle + offsetHz) * t); };
}

const ModeCase kModes[] = {
    {"AM", 0, 48000, kMiddle - 5000, kMiddle + 5000, amSignal()},
    {"SAM", 1, 48000, kMiddle - 5000, kMiddle + 5000, amSignal()},
    {"NFM", 2, 48000, kMiddle - 6000, kMiddle + 6000, fmSignal(3000)},
    {"WFM", 3, 250000, kMiddle - 90000, kMiddle + 90000, fmSignal(50000)},
    {"USB", 4, 48000, kMiddle, kMiddle + 2800, toneAt(kTone)},
    {"LSB", 5, 48000, kMiddle - 2800, kMiddle, toneAt(-kTone)},
    {"CWU", 6, 48000, kMiddle - 250, kMiddle + 250, toneAt(0)},
    {"CWL", 7, 48000, kMiddle - 250, kMiddle + 250, toneAt(0)},
    {"None", 8, 48000, kMiddle - 5000, kMiddle + 5000, toneAt(kTone)},
};

// The recording's samples as 16-bit words, as a run reads them.
std::vector<uint8_t> recordingWords(const ModeCase& c)
{
    std::vector<uint8_t> words;
    const auto n = static_cast<size_t>(kSeconds * c.rate);
    words.reserve(4 * n);
    for (size_t i = 0; i < n; ++i) {
        const std::complex<double> x = c.signal(static_cast<double>(i) / c.rate);
        putSample(words, x.real(), 16);
        putSample(words, x.imag(), 16);
    }
    return words;
}

solkat::DemodConfig configFor(const ModeCase& c)
{
    const dsp::DemodTuning d = dsp::demodTuningFor(c.modeIndex, c.lowHz / 1000.0, c.highHz / 1000.0, 0.0, kTone);
    solkat::DemodConfig cfg;
    cfg.inRate = c.rate;
    cfg.lowHz = d.lowKHz * 1000.0;
    cfg.highHz = d.highKHz * 1000.0;
    cfg.pbtHz = d.pbtKHz * 1000.0;
    cfg.mode = static_cast<solkat::DemodMode>(d.mode); // the numbers libsolkat takes
    cfg.audioRate = kAudioRate;
    return cfg;
}

// Plays the recording through the chain and the AGC as a run does (the AGC
// told the chain's headroom, keyed on its carrier levels where it gives
// them, started with the run), the AGC on from the start when startOn, and
// switched at each of kSwitchSeconds of the output.
std::vector<float> play(const ModeCase& c, bool startOn)
{
    const char* why = "";
    solkat::solkat_demod demod = solkat::solkat_demod_create(configFor(c), &why);
    EXPECT_NE(demod, nullptr) << why;
    if (!demod)
        return {};
    solkat::AgcParams p; // the program's start-up settings
    p.on = startOn;
    solkat::solkat_agc agc = solkat::solkat_agc_create(kAudioRate, p);
    solkat::solkat_agc_set_headroom(agc, solkat::solkat_demod_headroom_db(demod));
    solkat::solkat_agc_start(agc);
    const std::vector<uint8_t> words = recordingWords(c);
    const size_t samples = words.size() / 4, block = static_cast<size_t>(c.rate / 50);
    std::vector<float> audio(solkat::solkat_demod_max_output(demod)), out;
    size_t nextSwitch = 0;
    for (size_t at = 0; at < samples; at += block) {
        const size_t n = std::min(block, samples - at);
        const size_t na = solkat::solkat_demod_execute_words(demod, solkat::SampleWord::S16, words.data() + 4 * at, n, audio.data());
        const float* levels = solkat::solkat_demod_carrier_levels(demod);
        // the block in parts, the settings switched between them
        for (size_t done = 0; done < na;) {
            size_t k = na - done;
            if (nextSwitch < std::size(kSwitchSeconds)) {
                const auto due = static_cast<size_t>(kSwitchSeconds[nextSwitch] * kAudioRate);
                if (out.size() + done == due) {
                    p.on = !p.on;
                    solkat::solkat_agc_set(agc, p);
                    ++nextSwitch;
                    continue;
                }
                if (out.size() + done < due)
                    k = std::min(k, due - out.size() - done);
            }
            if (levels)
                solkat::solkat_agc_execute_keyed(agc, audio.data() + done, levels + done, k);
            else
                solkat::solkat_agc_execute(agc, audio.data() + done, k);
            done += k;
        }
        out.insert(out.end(), audio.begin(), audio.begin() + static_cast<long>(na));
    }
    solkat::solkat_agc_destroy(agc);
    solkat::solkat_demod_destroy(demod);
    return out;
}

double peakDb(const std::vector<float>& x, size_t from, size_t to)
{
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, x.size()); ++i)
        peak = std::max(peak, std::fabs(x[i]));
    return 20.0 * std::log10(std::max(peak, 1e-9f));
}

struct SwitchCase {
    ModeCase mode;
    bool startOn;
};

std::vector<SwitchCase> switchCases()
{
    std::vector<SwitchCase> cases;
    for (const ModeCase& m : kModes)
        for (const bool on : {false, true})
            cases.push_back({m, on});
    return cases;
}

class AgcSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(AgcSwitch, PlaysOnWithoutFullScaleOrALevelAboveWhereItSettles)
{
    const SwitchCase& c = GetParam();
    const std::vector<float> out = play(c.mode, c.startOn);
    ASSERT_GE(out.size(), static_cast<size_t>((kSeconds - 0.1) * kAudioRate));
    const auto atFullScale = std::count_if(out.begin(), out.end(), [](float v) { return std::fabs(v) >= 32767.0f / 32768.0f; });
    EXPECT_EQ(atFullScale, 0);
    // each switch to the next (or the end): its loudest window against the
    // levels of the stretches before it and before the next
    const size_t end = out.size() - out.size() % kWindow, settle = static_cast<size_t>(kSettledSeconds * kAudioRate);
    for (size_t s = 0; s < std::size(kSwitchSeconds); ++s) {
        const auto from = static_cast<size_t>(kSwitchSeconds[s] * kAudioRate);
        const size_t to = s + 1 < std::size(kSwitchSeconds) ? static_cast<size_t>(kSwitchSeconds[s + 1] * kAudioRate) : end;
        const double before = peakDb(out, from - settle, from), settled = peakDb(out, to - settle, to);
        double loudest = -200.0;
        for (size_t w = from; w + kWindow <= to; w += kWindow)
            loudest = std::max(loudest, peakDb(out, w, w + kWindow));
        const bool on = c.startOn != (s % 2 == 0);
        std::printf("%s, AGC %s at %.1f s: from %.2f dBFS to %.2f dBFS, loudest %.2f dBFS (%+.2f dB); %ld at full scale "
                    "in the run\n",
                    c.mode.name, on ? "on" : "off", kSwitchSeconds[s], before, settled, loudest,
                    loudest - std::max(before, settled), static_cast<long>(atFullScale));
        EXPECT_LE(loudest, std::max(before, settled) + 3.0)
            << "AGC switched " << (on ? "on" : "off") << " at " << kSwitchSeconds[s] << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, AgcSwitch, ::testing::ValuesIn(switchCases()),
                         [](const ::testing::TestParamInfo<SwitchCase>& i) {
                             return std::string(i.param.mode.name) + (i.param.startOn ? "OnOffOn" : "OffOnOff");
                         });

}
