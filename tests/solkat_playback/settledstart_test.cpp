// A file output starts as if the demodulator had been running: its filters,
// its DC removal and the AGC have settled on the samples before the span
// (at the recording's start, on its first samples), so the first
// milliseconds play at the level of the rest, a bare AM carrier starts
// without a thump, a span written in two appended halves is the whole span,
// and the recording's end plays to its last sample at its level.
#include <gtest/gtest.h>

#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 7000000.0;
constexpr double kRate = 48000.0;
constexpr double kCarrier = 12000.0; // from the centre
constexpr double kTone = 1000.0;
constexpr size_t kWindow = 240;      // 5 ms of the 48 kHz output

double kHz(double offsetHz)
{
    return (kCentreHz + offsetHz) / 1000.0;
}

double db(double ratio)
{
    return 20.0 * std::log10(std::max(ratio, 1e-12));
}

struct Mode {
    const char* name;
    Signal signal;
    Demod demod;
};

Mode usb(double amplitude)
{
    return {"USB", [=](double t) { return std::polar(amplitude, 2 * M_PI * (kCarrier + kTone) * t); },
            {kHz(kCarrier), kHz(kCarrier + 2800), 0, 4, kCentreHz}};
}

Mode am(int64_t mode, double depth)
{
    return {mode == 0 ? "AM" : "SAM",
            [=](double t) {
                return 0.25 * (1.0 + depth * std::cos(2 * M_PI * kTone * t)) * std::polar(1.0, 2 * M_PI * kCarrier * t);
            },
            {kHz(kCarrier - 5000), kHz(kCarrier + 5000), 0, mode, kCentreHz}};
}

// A small deviation plays quietly, so the AGC lifts it by some 20 dB.
Mode nfm()
{
    return {"NFM",
            [](double t) {
                return std::polar(0.5, 2 * M_PI * kCarrier * t + 300.0 / kTone * std::sin(2 * M_PI * kTone * t));
            },
            {kHz(kCarrier - 6000), kHz(kCarrier + 6000), 0, 2, kCentreHz}};
}

Wav demodSpan(const Recording& rec, const Mode& m, int64_t from, int64_t to, const std::string& out)
{
    Demod d = m.demod;
    d.startSecond = from;
    d.endSecond = to;
    return demodToFile(rec, d, out);
}

// A weak USB tone read from second 2 of a recording: its first 10 ms play at
// the level of the rest, the AGC's gain already that of the tone, also with
// a long decay.
TEST(SettledStart, AWeakToneStartsAtItsLevel)
{
    const Mode m = usb(0.001); // -60 dBFS
    const Recording rec = writeRecording("settled-weak.iq", kRate, 3.5, m.signal);
    for (const int64_t decay : {100, 1000}) {
        SetAgcParameters(1, 0, -130, 0, 0, decay);
        const Wav w = demodSpan(rec, m, 2, 3, "settled-weak-" + std::to_string(decay) + ".wav");
        ASSERT_TRUE(w.ok);
        ASSERT_EQ(w.samples.size(), 48000u);
        const double steady = rms(w.samples, 14400, 43200);
        const double first = rms(w.samples, 0, 480);
        std::printf("decay %lld ms: first 10 ms %.2f dB from the steady level\n", static_cast<long long>(decay),
                    db(first / steady));
        EXPECT_NEAR(db(first / steady), 0.0, 1.0) << "decay " << decay;
    }
}

// A bare AM carrier at -6 dBFS, AGC off, plays silence: no thump where the
// DC removal starts, from inside the recording or from its start.
TEST(SettledStart, ABareCarrierStartsWithoutAThump)
{
    SetAgcParameters(0, 0, -100, 0, 0, 100);
    const Recording rec = writeRecording("settled-carrier.iq", kRate, 3.0,
                                         [](double t) { return std::polar(0.5, 2 * M_PI * kCarrier * t); });
    for (const int64_t mode : {0, 1}) {
        for (const int64_t from : {0, 2}) {
            const Mode m = am(mode, 0.0);
            const Wav w = demodSpan(rec, m, from, from + 1, std::string("settled-carrier-") + m.name + ".wav");
            ASSERT_TRUE(w.ok);
            ASSERT_EQ(w.samples.size(), 48000u);
            float peak = 0.0f;
            for (const float v : w.samples)
                peak = std::max(peak, std::fabs(v));
            std::printf("%s from second %lld: peak %.1f dBFS\n", m.name, static_cast<long long>(from), db(peak));
            EXPECT_LE(db(peak), -60.0) << m.name << " from second " << from;
        }
    }
}

// The level of each 5 ms window, in dB.
std::vector<double> windowsDb(const std::vector<float>& x, size_t from, size_t to)
{
    std::vector<double> out;
    for (size_t i = from; i + kWindow <= to; i += kWindow)
        out.push_back(db(rms(x, i, i + kWindow)));
    return out;
}

// A span written as two halves, the second appended, is the whole span:
// every 5 ms after the joint within 1 dB of it.
TEST(SettledStart, AppendedHalvesPlayAsTheWhole)
{
    const Mode modes[] = {usb(0.01), am(0, 0.5), nfm()};
    for (const Mode& m : modes) {
        const Recording rec = writeRecording(std::string("settled-halves-") + m.name + ".iq", kRate, 3.0, m.signal);
        for (const bool agc : {false, true}) {
            if (agc)
                SetAgcParameters(1, 0, -130, 0, 0, 100);
            else
                SetAgcParameters(0, 0, -100, 20, 0, 100);
            const std::string name = std::string("settled-halves-") + m.name + (agc ? "-agc" : "");
            const Wav whole = demodSpan(rec, m, 1, 3, name + "-whole.wav");
            demodSpan(rec, m, 1, 2, name + ".wav");
            SetFileOutputAppend(1);
            const Wav halves = demodSpan(rec, m, 2, 3, name + ".wav");
            ASSERT_TRUE(whole.ok && halves.ok);
            ASSERT_EQ(halves.samples.size(), whole.samples.size());
            const std::vector<double> a = windowsDb(halves.samples, 48000, whole.samples.size());
            const std::vector<double> b = windowsDb(whole.samples, 48000, whole.samples.size());
            double worst = 0.0;
            size_t at = 0;
            for (size_t i = 0; i < a.size(); ++i)
                if (std::fabs(a[i] - b[i]) > worst) {
                    worst = std::fabs(a[i] - b[i]);
                    at = i;
                }
            std::printf("%s, AGC %s: worst %.2f dB, %zu ms after the joint\n", m.name, agc ? "on" : "off", worst, at * 5);
            EXPECT_LE(worst, 1.0) << m.name << ", AGC " << (agc ? "on" : "off") << ", " << at * 5 << " ms after the joint";
        }
    }
}

// A span that ends at the recording's end plays its last 10 ms at the level
// of the rest: the AGC reads no fall of the level into the silence after it.
TEST(SettledStart, TheRecordingsEndPlaysAtItsLevel)
{
    const Mode modes[] = {usb(0.01), am(0, 0.5), nfm()};
    SetAgcParameters(1, 0, -130, 0, 0, 100);
    for (const Mode& m : modes) {
        const Recording rec = writeRecording(std::string("settled-end-") + m.name + ".iq", kRate, 2.0, m.signal);
        const Wav w = demodSpan(rec, m, 1, 2, std::string("settled-end-") + m.name + ".wav");
        ASSERT_TRUE(w.ok);
        ASSERT_EQ(w.samples.size(), 48000u);
        const double steady = rms(w.samples, 9600, 43200);
        const double last = rms(w.samples, 47520, 48000);
        std::printf("%s: last 10 ms %.2f dB from the steady level\n", m.name, db(last / steady));
        EXPECT_NEAR(db(last / steady), 0.0, 1.0) << m.name;
    }
}

}
