// Every sample word of a recording demodulates to the same audio: 16-bit
// words are converted inside the mixer, the others before it, and neither
// way may change what is heard beyond the words' own resolution.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>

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

// `seconds` of `signal` as 32-bit float I/Q, the complex samples from
// `badFrom` for `badCount` all `bad` (a damaged stretch of the file).
Recording writeFloatRecording(const std::string& name, double seconds, const Signal& signal, int64_t badFrom,
                              int64_t badCount, float bad)
{
    Recording r{tempPath(name), kRate, 100, 32};
    std::vector<uint8_t> bytes(static_cast<size_t>(r.dataStart), 0x5A);
    const auto n = static_cast<int64_t>(std::llround(seconds * kRate));
    for (int64_t i = 0; i < n; ++i) {
        const std::complex<double> x = signal(static_cast<double>(i) / kRate);
        const bool broken = i >= badFrom && i < badFrom + badCount;
        for (const double part : {x.real(), x.imag()}) {
            const float v = broken ? bad : static_cast<float>(part);
            uint8_t b[4];
            std::memcpy(b, &v, 4);
            bytes.insert(bytes.end(), b, b + 4);
        }
    }
    FILE* f = std::fopen(r.path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return r;
}

// A float recording damaged for a moment (words that are no number, or far
// past any scale) plays on after it: before, every filter after the
// damaged words held them, and the rest of the run was lost.
TEST(SampleWords, FloatWordsThatAreNoNumberCostOnlyTheirMoment)
{
    agcForTones();
    struct ModeCase {
        const char* name;
        Demod demod;
        Signal signal;
    };
    const ModeCase modes[] = {
        {"AM", {(kCentreHz + 10000) / 1000, (kCentreHz + 20000) / 1000, 0, 0, kCentreHz},
         [](double t) {
             return std::polar(0.3 * (1.0 + 0.5 * std::cos(2 * M_PI * kTone * t)), 2 * M_PI * 15000.0 * t);
         }},
        {"USB", {(kCentreHz + 15000) / 1000, (kCentreHz + 17800) / 1000, 0, 4, kCentreHz},
         [](double t) { return std::polar(0.4, 2 * M_PI * (15000.0 + kTone) * t); }},
    };
    const float bads[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 3e38f};
    for (const ModeCase& m : modes) {
        for (size_t k = 0; k < std::size(bads); ++k) {
            const float bad = bads[k];
            const std::string tag = std::string("float-damaged-") + m.name + "-" + std::to_string(k);
            const Recording rec =
                writeFloatRecording(tag + ".iq", 2.0, m.signal, static_cast<int64_t>(0.7 * kRate), 10, bad);
            SetSampleEncoding(1);
            const Wav w = demodToFile(rec, m.demod, tag + ".wav");
            SetSampleEncoding(0);
            ASSERT_TRUE(w.ok) << m.name << " " << bad;
            // from 0.3 s after the damage to the end
            const Tone t = measureTone(w.samples, w.rate, static_cast<size_t>(1.0 * w.rate), w.samples.size() - 2400);
            std::printf("%s, words of %g at 0.7 s: after them %.3f Hz, SNR %.1f dB\n", m.name, bad, t.frequency,
                        t.snrDb);
            EXPECT_NEAR(t.frequency, kTone, 2.0) << m.name << " " << bad;
            EXPECT_GE(t.snrDb, 40.0) << m.name << " " << bad;
        }
    }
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
