// Every sample word of a recording demodulates to the same audio: 16-bit
// words are converted inside the mixer, the others before it, and neither
// way may change what is heard beyond the words' own resolution.
#include <gtest/gtest.h>

#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 10000000.0;
constexpr double kRate = 96000.0;
constexpr double kTone = 1000.0;

struct WordCase {
    int bits;
    double minSnrDb;
    double maxDiff; // largest sample difference from the 16-bit output
};

// 8-bit words leave more quantisation noise: a looser match.
const WordCase kWords[] = {{8, 60.0, 0.05}, {16, 60.0, 0.0}, {24, 60.0, 2e-4}, {32, 60.0, 2e-4}};

Wav usbFrom(int bits)
{
    const std::string tag = "words-" + std::to_string(bits);
    const Recording rec = writeRecording(tag + ".iq", kRate, 1.5,
                                         [](double t) { return std::polar(0.4, 2 * M_PI * (15000.0 + kTone) * t); },
                                         100, bits);
    return demodToFile(rec, {(kCentreHz + 15000) / 1000, (kCentreHz + 17800) / 1000, 0, 4, kCentreHz}, tag + ".wav");
}

TEST(SampleWords, EveryWordGivesTheSameTone)
{
    agcForTones();
    const Wav reference = usbFrom(16);
    ASSERT_TRUE(reference.ok);
    for (const WordCase& c : kWords) {
        const Wav w = usbFrom(c.bits);
        ASSERT_TRUE(w.ok) << c.bits;
        ASSERT_EQ(w.samples.size(), reference.samples.size()) << c.bits;
        const Tone t = measureTone(w.samples, w.rate, 24000, w.samples.size() - 2400);
        std::printf("%d-bit words: %.3f Hz, SNR %.1f dB\n", c.bits, t.frequency, t.snrDb);
        EXPECT_NEAR(t.frequency, kTone, 2.0) << c.bits;
        EXPECT_GE(t.snrDb, c.minSnrDb) << c.bits;
        float worst = 0.0f;
        for (size_t i = 0; i < w.samples.size(); ++i)
            worst = std::max(worst, std::fabs(w.samples[i] - reference.samples[i]));
        EXPECT_LE(worst, c.maxDiff) << c.bits;
    }
}

}
