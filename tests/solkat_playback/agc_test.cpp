// The AGC brings a 40 dB step of the input level back to its output level
// within the decay time, up and down, and leaves the level alone when off;
// the decay time, the hang and the slope each change what comes out.
#include <gtest/gtest.h>

#include "agc/agc.h"
#include "amjudge/amjudge.h"
#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 5000000.0;
constexpr double kRate = 48000.0;
constexpr double kToneOffset = 10000.0 + 1000.0; // USB, carrier reference at 10 kHz
constexpr double kStepAt = 1.0;                  // [s]
constexpr double kTargetPeak = 0.5012;           // -6 dBFS
constexpr int64_t kDecayMs = 100;

// Peak level of each 5 ms window, in dB relative to the AGC's target.
std::vector<double> envelopeDb(const std::vector<float>& x, int rate)
{
    const size_t win = static_cast<size_t>(rate / 200);
    std::vector<double> out;
    for (size_t i = 0; i + win <= x.size(); i += win) {
        float peak = 0.0f;
        for (size_t j = i; j < i + win; ++j)
            peak = std::max(peak, std::fabs(x[j]));
        out.push_back(20.0 * std::log10(std::max(peak, 1e-9f) / kTargetPeak));
    }
    return out;
}

struct StepCase {
    const char* name;
    double before, after; // tone amplitude
};

TEST(Agc, A40DbStepSettlesWithin3DbInsideTheDecayTime)
{
    const StepCase cases[] = {{"up", 0.003, 0.3}, {"down", 0.3, 0.003}};
    for (const StepCase& c : cases) {
        SetAgcParameters(1, 0, -130, 0, 0, kDecayMs);
        const Recording rec = writeRecording(std::string("agc-") + c.name + ".iq", kRate, 2.0, [=](double t) {
            return std::polar(t < kStepAt ? c.before : c.after, 2 * M_PI * kToneOffset * t);
        });
        const Wav w = demodToFile(rec, {(kCentreHz + 10000) / 1000, (kCentreHz + 12800) / 1000, 0, 4, kCentreHz},
                                  std::string("agc-") + c.name + ".wav");
        ASSERT_TRUE(w.ok);
        const std::vector<double> env = envelopeDb(w.samples, w.rate);
        const size_t step = static_cast<size_t>(kStepAt * 200);
        ASSERT_GT(env.size(), step + 100);
        // settled before the step
        for (size_t i = step - 40; i < step - 4; ++i)
            EXPECT_NEAR(env[i], 0.0, 3.0) << c.name << " before the step, window " << i;
        // back within 3 dB once the decay time (plus the chain's few ms of delay) has passed
        const size_t settled = step + static_cast<size_t>(kDecayMs / 5) + 4;
        double worst = 0.0;
        for (size_t i = settled; i < env.size() - 2; ++i)
            worst = std::max(worst, std::fabs(env[i]));
        std::printf("step %s: worst %.2f dB from %zu ms after the step\n", c.name, worst, (settled - step) * 5);
        EXPECT_LE(worst, 3.0) << c.name;
    }
}

TEST(Agc, OffAppliesTheManualGainOnly)
{
    const Recording rec = writeRecording("agc-off.iq", kRate, 1.0,
                                         [](double t) { return std::polar(0.01, 2 * M_PI * kToneOffset * t); });
    const Demod d{(kCentreHz + 10000) / 1000, (kCentreHz + 12800) / 1000, 0, 4, kCentreHz};
    double level[2];
    const int64_t gains[2] = {0, 20};
    for (int i = 0; i < 2; ++i) {
        SetAgcParameters(0, 0, -100, gains[i], 0, 100);
        const Wav w = demodToFile(rec, d, "agc-off.wav");
        ASSERT_TRUE(w.ok);
        level[i] = rms(w.samples, 9600, w.samples.size() - 4800);
    }
    EXPECT_NEAR(level[0], 0.01 / std::sqrt(2.0), 0.001);
    EXPECT_NEAR(20.0 * std::log10(level[1] / level[0]), 20.0, 0.1);
}

// The envelope of a USB tone whose amplitude steps from `before` to `after` at kStepAt.
std::vector<double> stepEnvelope(const std::string& name, double before, double after, double seconds)
{
    const Recording rec = writeRecording("agc-" + name + ".iq", kRate, seconds, [=](double t) {
        return std::polar(t < kStepAt ? before : after, 2 * M_PI * kToneOffset * t);
    });
    const Wav w = demodToFile(rec, {(kCentreHz + 10000) / 1000, (kCentreHz + 12800) / 1000, 0, 4, kCentreHz},
                              "agc-" + name + ".wav");
    EXPECT_TRUE(w.ok) << name;
    return envelopeDb(w.samples, w.rate);
}

// Milliseconds from the step until the envelope stays within 3 dB of the target.
double recoveryMs(const std::vector<double>& env)
{
    const size_t step = static_cast<size_t>(kStepAt * 200);
    size_t last = step;
    for (size_t i = step; i + 2 < env.size(); ++i)
        if (std::fabs(env[i]) > 3.0)
            last = i + 1;
    return static_cast<double>(last - step) * 5.0;
}

// After a 40 dB drop the gain rises with the decay time: 40 dB back to
// within 3 dB takes ln(40 / 3) of its four time constants, about 0.65 of it.
TEST(Agc, RecoveryFollowsTheDecayTime)
{
    for (const int64_t decay : {100, 1000}) {
        SetAgcParameters(1, 0, -130, 0, 0, decay);
        const double ms = recoveryMs(stepEnvelope("decay" + std::to_string(decay), 0.3, 0.003, 2.5));
        std::printf("decay %lld ms: back within 3 dB after %.0f ms\n", static_cast<long long>(decay), ms);
        EXPECT_GE(ms, 0.45 * static_cast<double>(decay)) << decay;
        EXPECT_LE(ms, 0.85 * static_cast<double>(decay) + 20.0) << decay;
    }
}

// With hang on, the gain holds for half a second after a drop before it rises.
TEST(Agc, HangHoldsTheGainAfterADrop)
{
    const size_t at300ms = static_cast<size_t>(kStepAt * 200) + 60;
    for (const int32_t hang : {0, 1}) {
        SetAgcParameters(1, hang, -130, 0, 0, 100);
        const std::vector<double> env = stepEnvelope("hang" + std::to_string(hang), 0.3, 0.003, 2.0);
        ASSERT_GT(env.size(), at300ms);
        if (hang)
            EXPECT_LT(env[at300ms], -30.0) << "still at the strong signal's gain 300 ms after the drop";
        else
            EXPECT_NEAR(env[at300ms], 0.0, 3.0) << "back at the target 300 ms after the drop";
    }
}

// Above the threshold the output rises by slope dB per 100 dB of input: a
// 20 dB louder input comes out slope x 0.2 dB louder, never quieter. The
// threshold sits below both levels and the loud one stays below full scale.
TEST(Agc, SlopeRaisesTheOutputWithTheInput)
{
    for (const int64_t slope : {0, 10, 15}) {
        SetAgcParameters(1, 0, -50, 0, slope, 100);
        const std::vector<double> env = stepEnvelope("slope" + std::to_string(slope), 0.03, 0.3, 2.0);
        const size_t step = static_cast<size_t>(kStepAt * 200);
        ASSERT_GT(env.size(), step + 150);
        double weak = 0, strong = 0;
        for (size_t i = step - 60; i < step - 10; ++i)
            weak += env[i] / 50.0;
        for (size_t i = step + 100; i < step + 150; ++i)
            strong += env[i] / 50.0;
        std::printf("slope %lld: %.2f dB louder\n", static_cast<long long>(slope), strong - weak);
        EXPECT_NEAR(strong - weak, 0.2 * static_cast<double>(slope), 0.7) << slope;
    }
}

}

namespace {

// An AM receiver takes its gain from the carrier: when the modulation
// pauses, the gain stays and the pause stays quiet instead of filling with
// the noise turned up. A -14 dBFS carrier, 50 % modulated for half of each
// second, noise at -50 dBFS: the pauses stay 30 dB below the tone with the
// AGC on, hang off and on, in AM and SAM.
TEST(Agc, AmPausesStayQuietUnderTheCarriersGain)
{
    constexpr double kAmCarrier = 10000.0;
    std::vector<double> noise(static_cast<size_t>(2 * kRate * 3.0));
    uint64_t seed = 12345;
    for (double& v : noise) {
        // sum of uniforms: near enough Gaussian, the same every run
        double s = 0.0;
        for (int k = 0; k < 12; ++k) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            s += static_cast<double>(seed >> 11) / 9007199254740992.0;
        }
        v = (s - 6.0) * std::pow(10.0, -50.0 / 20.0) / std::sqrt(2.0);
    }
    const Recording rec = writeRecording("agc-ampause.iq", kRate, 3.0, [&](double t) {
        const bool tone = std::fmod(t, 1.0) < 0.5;
        const double envelope = 0.2 * (1.0 + (tone ? 0.5 * std::cos(2 * M_PI * 1000.0 * t) : 0.0));
        const auto i = static_cast<size_t>(std::llround(t * kRate));
        return std::polar(envelope, 2 * M_PI * kAmCarrier * t) + std::complex<double>(noise[2 * i], noise[2 * i + 1]);
    });
    for (const int64_t mode : {0, 1}) {
        for (const int32_t hang : {0, 1}) {
            SetAgcParameters(1, hang, -130, 0, 0, 100);
            const Wav w = demodToFile(rec, {(kCentreHz + kAmCarrier - 5000) / 1000, (kCentreHz + kAmCarrier + 5000) / 1000, 0, mode, kCentreHz},
                                      "agc-ampause.wav");
            ASSERT_TRUE(w.ok);
            ASSERT_GE(w.samples.size(), 3u * 48000u - 48u);
            double tone = 0.0, pause = 0.0;
            for (const size_t second : {1, 2}) {
                const size_t at = second * 48000;
                tone += rms(w.samples, at + 4800, at + 19200) / 2.0;
                pause += rms(w.samples, at + 28800, at + 43200) / 2.0;
            }
            const double ratio = 20.0 * std::log10(tone / std::max(pause, 1e-12));
            std::printf("%s, hang %d: pauses %.1f dB below the tone\n", mode == 0 ? "AM" : "SAM", hang, ratio);
            EXPECT_GE(ratio, 30.0) << (mode == 0 ? "AM" : "SAM") << ", hang " << hang;
        }
    }
}

}

namespace {

// The audio's cut below the band runs after the gain, so when the gain
// falls fast (a step up caught by the attack) what the cut still rings with
// is taken down with it, sample by sample: taken down by a whole step's
// fall at once, the ringing of bass jumped against the samples still at the
// gain before, a click across the band. Bass at 64 Hz and a tone at 824 Hz
// step up by 37.5 dB over 2 ms (as a channel lets a step through); nothing
// above 6 kHz comes out louder than the programme's steady peak - 45 dB (it
// was -17 dB), at the audio rates of a file and of a sound card.
TEST(Agc, ItsCutFollowsAFastFallWithoutAClick)
{
    for (const int rate : {48000, 44100}) {
        SCOPED_TRACE(rate);
        solkat::solkat_agc agc = solkat::solkat_agc_create(rate, solkat::AgcParams{}); // the start-up AGC
        ASSERT_NE(agc, nullptr);
        ASSERT_TRUE(solkat::solkat_agc_set_cut(agc, 24.0));
        solkat::solkat_agc_start(agc);
        const double stepAt = 1.0;
        std::vector<float> x(static_cast<size_t>(1.5 * rate));
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = static_cast<double>(i) / rate, u = std::clamp((t - stepAt) / 0.002, 0.0, 1.0);
            const double a = 0.004 + (0.3 - 0.004) * 0.5 * (1.0 - std::cos(M_PI * u));
            x[i] = static_cast<float>(a * (0.38 * std::sin(2 * M_PI * 64.0 * t) + 0.26 * std::sin(2 * M_PI * 824.0 * t)));
        }
        for (size_t i = 0; i < x.size(); i += 4096)
            solkat::solkat_agc_execute(agc, x.data() + i, std::min<size_t>(4096, x.size() - i));
        solkat::solkat_agc_destroy(agc);
        const auto at = [&](double s) { return static_cast<size_t>(s * rate); };
        const double steady = amjudge::peakOf(x, at(0.7), at(0.95));
        const std::vector<float> high = amjudge::Butterworth(8, 6000.0, rate, true).filtered(x, at(0.5));
        const double clickDb = amjudge::dbOf(amjudge::peakOf(high, at(0.7), x.size()) / steady);
        std::printf("%d Hz: above 6 kHz %.1f dB re the steady peak\n", rate, clickDb);
        EXPECT_LE(clickDb, -45.0);
    }
}

}

namespace {

// With the gain held (the AGC off, or hanging), what the cut still rings
// with falls as the carrier under the audio steps down: the ringing of the
// bass before a 38 dB step down outlasted the programme after it by a fifth
// of a second, 10 dB over it. Bass at 75 Hz at 30 % and a tone at 719 Hz at
// 23 % step down over 2 ms (as a channel lets a step through), the
// carrier's level beside the audio stepping in its middle, as the carrier's
// tracker gives it: from 20 ms after the step, what comes out differs from
// the same programme played at its level after the step throughout by no
// more than its peak less 15 dB (what rings on is what the cut took in over
// the few milliseconds the ringing took to fall), and the ringing, taken
// down over those milliseconds, not in the sample where the level steps,
// puts nothing above 6 kHz louder than the steady peak before the step
// less 45 dB.
TEST(Agc, ItsCutRingsDownWithACarrierSteppingDownUnderAHeldGain)
{
    for (const int rate : {48000, 44100}) {
        SCOPED_TRACE(rate);
        const double stepAt = 1.0, before = 0.3, after = before * std::pow(10.0, -38.0 / 20.0);
        // the output for the step (or for the level after it throughout)
        auto play = [&](bool step) {
            solkat::AgcParams off;
            off.on = false;
            off.manualDb = 0.0;
            solkat::solkat_agc agc = solkat::solkat_agc_create(rate, off);
            EXPECT_NE(agc, nullptr);
            EXPECT_TRUE(solkat::solkat_agc_set_cut(agc, 24.0));
            solkat::solkat_agc_start(agc);
            std::vector<float> x(static_cast<size_t>(1.6 * rate)), key(x.size());
            for (size_t i = 0; i < x.size(); ++i) {
                const double t = static_cast<double>(i) / rate, u = std::clamp((t - stepAt) / 0.002, 0.0, 1.0);
                const double a = step ? before + (after - before) * 0.5 * (1.0 - std::cos(M_PI * u)) : after;
                x[i] = static_cast<float>(a * (0.30 * std::sin(2 * M_PI * 75.0 * t) + 0.23 * std::sin(2 * M_PI * 719.0 * t)));
                key[i] = static_cast<float>(step && t < stepAt + 0.001 ? before : after);
            }
            for (size_t i = 0; i < x.size(); i += 4096) {
                const size_t n = std::min<size_t>(4096, x.size() - i);
                solkat::solkat_agc_execute_keyed(agc, x.data() + i, key.data() + i, n);
            }
            solkat::solkat_agc_destroy(agc);
            return x;
        };
        const std::vector<float> y = play(true), y0 = play(false);
        const auto at = [&](double s) { return static_cast<size_t>(s * rate); };
        // the step goes out after the AGC's delay (some 11 ms)
        const size_t from = at(stepAt + 0.011 + 0.020);
        std::vector<float> residual(y.size());
        for (size_t i = 0; i < y.size(); ++i)
            residual[i] = y[i] - y0[i];
        const double residualDb = amjudge::dbOf(amjudge::peakOf(residual, from, y.size()) / amjudge::peakOf(y0, from, y.size()));
        const std::vector<float> high = amjudge::Butterworth(8, 6000.0, rate, true).filtered(y, at(0.5));
        const double clickDb = amjudge::dbOf(amjudge::peakOf(high, at(0.7), y.size()) / amjudge::peakOf(y, at(0.7), at(0.95)));
        std::printf("%d Hz: from 20 ms after the step %.1f dB off the programme re its peak; above 6 kHz %.1f dB re "
                    "the steady peak before\n",
                    rate, residualDb, clickDb);
        EXPECT_LE(residualDb, -15.0);
        EXPECT_LE(clickDb, -45.0);
    }
}


// After a start the AGC's cut, settled on the audio ahead (its next 40 ms),
// plays the programme as one that had run on it for a second: tones at any
// phase, bass down to 60 Hz and tones over bass within -60 dB of it from
// the first sample. From rest it rang with whatever the programme starts
// with mid-swing (a 1 kHz tone at a zero crossing -21 dB for 10 ms, bass
// at its crest louder than itself). Noise, which nothing foretells, plays
// no worse than from rest. AGC off at 20 dB (the settled cut takes the
// gain its first sample goes out at), the cut at 24 Hz.
TEST(Agc, ItsCutSettledOnTheAudioAheadPlaysAsIfItHadBeenRunning)
{
    struct Programme {
        const char* name;
        std::function<double(double)> x;
        bool foretold; // a few tones, as against noise
    };
    std::vector<double> noiseHz, noisePhase;
    for (int k = 0; k < 64; ++k) {
        noiseHz.push_back(300.0 + 2700.0 * (k * 0.618034 - std::floor(k * 0.618034)));
        noisePhase.push_back(2 * M_PI * (k * 0.414214 - std::floor(k * 0.414214)));
    }
    const std::vector<Programme> programmes = {
        {"1 kHz at its crest", [](double t) { return 0.5 * std::cos(2 * M_PI * 1000 * t); }, true},
        {"1 kHz at a zero crossing", [](double t) { return 0.5 * std::sin(2 * M_PI * 1000 * t); }, true},
        {"1 kHz between", [](double t) { return 0.5 * std::cos(2 * M_PI * 1000 * t + 0.785); }, true},
        {"60 Hz bass", [](double t) { return 0.5 * std::sin(2 * M_PI * 60 * t + 0.3); }, true},
        {"150 Hz bass", [](double t) { return 0.5 * std::sin(2 * M_PI * 150 * t + 2.3); }, true},
        {"1 kHz over 83 Hz", [](double t) { return 0.3 * std::sin(2 * M_PI * 1000 * t) + 0.3 * std::cos(2 * M_PI * 83 * t + 1); }, true},
        {"300 Hz over 83 Hz",
         [](double t) { return 0.3 * std::sin(2 * M_PI * 300 * t + 0.5) + 0.3 * std::cos(2 * M_PI * 83 * t + 1); }, true},
        {"three tones over 110 Hz",
         [](double t) {
             return 0.2 * std::sin(2 * M_PI * 440 * t + 0.5) + 0.15 * std::sin(2 * M_PI * 1300 * t + 2) +
                    0.1 * std::sin(2 * M_PI * 2900 * t) + 0.3 * std::cos(2 * M_PI * 110 * t + 1);
         },
         true},
        {"band noise 300-3000 Hz",
         [&](double t) {
             double s = 0.0;
             for (size_t k = 0; k < noiseHz.size(); ++k)
                 s += 0.3 / 8.0 * std::cos(2 * M_PI * noiseHz[k] * t + noisePhase[k]);
             return s;
         },
         false},
    };
    constexpr int kRate = 48000;
    const size_t past = kRate, n = kRate / 10, ms10 = kRate / 100;
    for (const Programme& p : programmes) {
        solkat::AgcParams off;
        off.on = false;
        off.manualDb = 20.0;
        // from the start on, the cut settled on what is ahead or from rest
        auto play = [&](const std::vector<float>& in, bool settle) {
            solkat::solkat_agc agc = solkat::solkat_agc_create(kRate, off);
            EXPECT_TRUE(solkat::solkat_agc_set_cut(agc, 24.0));
            solkat::solkat_agc_start(agc);
            if (settle)
                solkat::solkat_agc_settle_cut(agc, in.data(), std::min(in.size(), solkat::solkat_agc_cut_ahead(agc)));
            std::vector<float> y(in);
            solkat::solkat_agc_execute(agc, y.data(), y.size());
            const size_t delay = solkat::solkat_agc_delay(agc);
            solkat::solkat_agc_destroy(agc);
            return std::make_pair(y, delay);
        };
        std::vector<float> whole(past + 2 * n);
        for (size_t i = 0; i < whole.size(); ++i)
            whole[i] = static_cast<float>(0.1 * p.x((static_cast<double>(i) - static_cast<double>(past)) / kRate));
        const std::vector<float> ahead(whole.begin() + static_cast<std::ptrdiff_t>(past), whole.end());
        const auto [reference, delay] = play(whole, false);
        const auto settled = play(ahead, true).first, rest = play(ahead, false).first;
        // off the one that ran on the programme, over [from, to) ms of it [dB re its peak]
        auto offBy = [&](const std::vector<float>& y, size_t from, size_t to) {
            double most = 0.0, top = 0.0;
            for (size_t i = from; i < to; ++i) {
                most = std::max(most, static_cast<double>(std::fabs(y[delay + i] - reference[past + delay + i])));
                top = std::max(top, static_cast<double>(std::fabs(reference[past + delay + i])));
            }
            return amjudge::dbOf(most / top);
        };
        const double settledFirst = offBy(settled, 0, ms10), settledAfter = offBy(settled, ms10, n);
        const double restFirst = offBy(rest, 0, ms10), restAfter = offBy(rest, ms10, n);
        std::printf("%-24s first 10 ms %6.1f dB (from rest %6.1f), 10-100 ms %6.1f dB (%6.1f) re its peak\n", p.name,
                    settledFirst, restFirst, settledAfter, restAfter);
        if (p.foretold) {
            EXPECT_LE(settledFirst, -60.0) << p.name;
            EXPECT_LE(settledAfter, -60.0) << p.name;
        } else {
            EXPECT_LE(settledFirst, restFirst + 1.0) << p.name;
            EXPECT_LE(settledAfter, restAfter + 1.0) << p.name;
        }
    }
}

}
