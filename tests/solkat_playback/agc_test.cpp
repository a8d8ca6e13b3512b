// The AGC brings a 40 dB step of the input level back to its output level
// within the decay time, up and down, and leaves the level alone when off.
#include <gtest/gtest.h>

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

}
