// AM and SAM take their gain from the carrier as a good AM receiver does:
// when the carrier goes (a dropout, a fade, overmodulation) the gain follows
// what is left instead of lifting it into full scale, a carrier stepping up
// plays without a thump, and the gain leaves the modulation's bass alone.
// Settings as a listener has them: threshold -100 dBm, slope 5, decay 100 ms.
#include <gtest/gtest.h>

#include <optional>

#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 5000000.0;
constexpr double kRate = 96000.0;
constexpr double kCarrier = 10000.0;   // from the centre
constexpr double kCarrierAmp = 0.1;    // -20 dBFS
constexpr double kNoiseDbfs = -70.0;   // of the whole recording's band
constexpr float kFullScale = 0.999f;

double db(double ratio)
{
    return 20.0 * std::log10(std::max(ratio, 1e-12));
}

// Complex noise of kNoiseDbfs, the same every run (sums of uniforms).
std::vector<std::complex<double>> noise(double seconds)
{
    std::vector<std::complex<double>> out(static_cast<size_t>(seconds * kRate) + 1);
    const double sigma = std::pow(10.0, kNoiseDbfs / 20.0) / std::sqrt(2.0);
    uint64_t seed = 777;
    auto gauss = [&] {
        double s = 0.0;
        for (int k = 0; k < 12; ++k) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            s += static_cast<double>(seed >> 11) / 9007199254740992.0;
        }
        return (s - 6.0) * sigma;
    };
    for (auto& v : out)
        v = {gauss(), gauss()};
    return out;
}

double cosine(double hz, double t)
{
    return std::cos(2 * M_PI * hz * t);
}

// What each case measures, with its limit; the full-scale count always.
struct Case {
    const char* name;
    double seconds;
    std::function<double(double t)> envelope; // carrier plus modulation, may go negative
    int maxFullScale;
    std::optional<std::pair<double, double>> dropout; // [from, to) s: level against USB's <= +3 dB
    std::optional<double> stepAt;                     // [s]: peak after it over the settled peak <= 2 dB
    // the level of the modulation against that of the same depth at 1 kHz
    // within 0.5 dB of what it is with the AGC off
    bool againstKHz = false;
};

const Case kCases[] = {
    {"dropout", 2.0,
     [](double t) { return t >= 1.0 && t < 1.2 ? 0.0 : kCarrierAmp * (1.0 + 0.3 * cosine(1000, t)); }, 0,
     std::make_pair(1.05, 1.2), {}},
    {"carrier fade 10 dB 1 Hz", 3.0,
     [](double t) {
         const double fade = std::pow(10.0, -0.5 * (1.0 - cosine(1, t)) / 2.0);
         return kCarrierAmp * (fade + 0.5 * cosine(1000, t));
     },
     0, {}, {}},
    {"40 dB step up", 2.0,
     [](double t) { return (t < 1.0 ? 0.01 : 1.0) * kCarrierAmp * (1.0 + 0.3 * cosine(1000, t)); }, 0, {}, 1.0, false},
    {"bass 50 Hz, 30 %", 2.0, [](double t) { return kCarrierAmp * (1.0 + 0.3 * cosine(50, t)); }, 0, {}, {}, true},
    {"overmodulated m = 2", 2.0, [](double t) { return kCarrierAmp * (1.0 + 2.0 * cosine(1000, t)); }, 10, {}, {}},
};

Demod rangeFor(int64_t mode)
{
    const double lo = mode == 4 ? kCarrier : kCarrier - 5000.0;
    return {(kCentreHz + lo) / 1000, (kCentreHz + kCarrier + 5000.0) / 1000, 0, mode, kCentreHz};
}

void listenersAgc()
{
    SetAgcParameters(1, 0, -100, 0, 5, 100);
}

int fullScale(const std::vector<float>& x)
{
    int n = 0;
    for (const float v : x)
        n += std::fabs(v) >= kFullScale;
    return n;
}

float peak(const std::vector<float>& x, size_t from, size_t to)
{
    float p = 0.0f;
    for (size_t i = from; i < std::min(to, x.size()); ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

Recording writeAm(const std::string& name, const Case& c, const std::function<double(double t)>& envelope)
{
    const std::vector<std::complex<double>> n = noise(c.seconds);
    return writeRecording(name, kRate, c.seconds, [&](double t) {
        const auto i = static_cast<size_t>(std::llround(t * kRate));
        return envelope(t) * std::polar(1.0, 2 * M_PI * kCarrier * t) + n[i];
    });
}

// The level of a tone [dB] over one second from 0.5 s.
double toneDb(const Wav& w, double hz)
{
    return 10.0 * std::log10(wavtone::fitSine(w.samples, static_cast<size_t>(w.rate / 2),
                                              static_cast<size_t>(w.rate), hz / w.rate).power());
}

// The output's level of the case's bass against the same depth at 1 kHz
// [dB], AGC on less AGC off.
double bassShiftDb(const Case& c, int64_t mode)
{
    double shift = 0.0;
    for (const bool kHz : {false, true}) {
        const Recording rec = writeAm("amgain-bass.iq", c, [&](double t) {
            return kHz ? kCarrierAmp * (1.0 + 0.3 * cosine(1000, t)) : c.envelope(t);
        });
        for (const bool on : {true, false}) {
            if (on)
                listenersAgc();
            else
                SetAgcParameters(0, 0, -100, 20, 0, 100);
            const Wav w = demodToFile(rec, rangeFor(mode), "amgain-bass.wav");
            EXPECT_TRUE(w.ok) << c.name;
            if (!w.ok)
                return 0.0;
            shift += (kHz ? -1.0 : 1.0) * (on ? 1.0 : -1.0) * toneDb(w, kHz ? 1000.0 : 50.0);
        }
    }
    return shift;
}

TEST(AmGain, TheCarriersGainFollowsWhatIsLeftWithoutBlastsOrThumps)
{
    for (const Case& c : kCases) {
        const Recording rec = writeAm("amgain.iq", c, c.envelope);
        double usbDropout = 0.0;
        if (c.dropout) {
            listenersAgc();
            const Wav usb = demodToFile(rec, rangeFor(4), "amgain-usb.wav");
            ASSERT_TRUE(usb.ok) << c.name;
            usbDropout = rms(usb.samples, static_cast<size_t>(c.dropout->first * usb.rate),
                             static_cast<size_t>(c.dropout->second * usb.rate));
            std::printf("%s, USB: %.1f dBFS, %d at full scale\n", c.name, db(usbDropout), fullScale(usb.samples));
        }
        for (const int64_t mode : {0, 1}) {
            const char* modeName = mode == 0 ? "AM" : "SAM";
            listenersAgc();
            const Wav w = demodToFile(rec, rangeFor(mode), "amgain.wav");
            ASSERT_TRUE(w.ok) << c.name << ", " << modeName;
            ASSERT_GE(w.samples.size(), static_cast<size_t>((c.seconds - 0.01) * w.rate)) << c.name;
            const int clipped = fullScale(w.samples);
            std::string line = std::string(c.name) + ", " + modeName + ": " + std::to_string(clipped) + " at full scale";
            char buf[96];
            double level = 0.0, overshoot = 0.0, shift = 0.0;
            if (c.dropout) {
                level = rms(w.samples, static_cast<size_t>(c.dropout->first * w.rate),
                            static_cast<size_t>(c.dropout->second * w.rate));
                std::snprintf(buf, sizeof buf, ", dropout %.1f dBFS (%+.1f dB against USB)", db(level), db(level / usbDropout));
                line += buf;
            }
            if (c.stepAt) {
                const auto at = static_cast<size_t>(*c.stepAt * w.rate);
                const auto second = static_cast<size_t>(w.rate);
                overshoot = db(peak(w.samples, at, at + second / 4) / peak(w.samples, at + second / 2, at + second * 9 / 10));
                std::snprintf(buf, sizeof buf, ", overshoot %.1f dB", overshoot);
                line += buf;
            }
            if (c.againstKHz) {
                shift = bassShiftDb(c, mode);
                std::snprintf(buf, sizeof buf, ", %+.2f dB against 1 kHz and the AGC off", shift);
                line += buf;
            }
            std::printf("%s\n", line.c_str());
            EXPECT_LE(clipped, c.maxFullScale) << line;
            EXPECT_TRUE(!c.dropout || db(level / usbDropout) <= 3.0) << line << ": louder than USB's dropout";
            EXPECT_TRUE(!c.stepAt || overshoot <= 2.0) << line << ": overshoot";
            EXPECT_TRUE(!c.againstKHz || std::fabs(shift) <= 0.5) << line << ": bass";
        }
    }
}

}
