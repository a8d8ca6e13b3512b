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

// Complex noise of `dbfs`, the same every run (sums of uniforms).
std::vector<std::complex<double>> noise(double seconds, double dbfs = kNoiseDbfs)
{
    std::vector<std::complex<double>> out(static_cast<size_t>(seconds * kRate) + 1);
    const double sigma = std::pow(10.0, dbfs / 20.0) / std::sqrt(2.0);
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
    // within 0.5 dB of what it is with the AGC off, and with the AGC off
    // within 1 dB of it
    bool againstKHz = false;
    double bassHz = 50.0; // the bass tone of an againstKHz case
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
    {"20 dB step up, depth 0.3", 2.0,
     [](double t) { return (t < 1.0 ? 0.1 : 1.0) * kCarrierAmp * (1.0 + 0.3 * cosine(1000, t)); }, 0, {}, 1.0, false},
    {"20 dB step up, depth 0.8", 2.0,
     [](double t) { return (t < 1.0 ? 0.1 : 1.0) * kCarrierAmp * (1.0 + 0.8 * cosine(1000, t)); }, 0, {}, 1.0, false},
    {"20 dB step up, depth 0.95", 2.0,
     [](double t) { return (t < 1.0 ? 0.1 : 1.0) * kCarrierAmp * (1.0 + 0.95 * cosine(1000, t)); }, 0, {}, 1.0, false},
    {"bass 50 Hz, 30 %", 2.0, [](double t) { return kCarrierAmp * (1.0 + 0.3 * cosine(50, t)); }, 0, {}, {}, true},
    {"bass 50 Hz, 80 %", 2.0, [](double t) { return kCarrierAmp * (1.0 + 0.8 * cosine(50, t)); }, 0, {}, {}, true},
    {"overmodulated m = 2", 2.0, [](double t) { return kCarrierAmp * (1.0 + 2.0 * cosine(1000, t)); }, 10, {}, {}},
    {"bass 30 Hz, 30 %", 2.0, [](double t) { return kCarrierAmp * (1.0 + 0.3 * cosine(30, t)); }, 0, {}, {}, true, 30.0},
    {"bass 30 Hz, 80 %", 2.0, [](double t) { return kCarrierAmp * (1.0 + 0.8 * cosine(30, t)); }, 0, {}, {}, true, 30.0},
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
// [dB]: AGC on less AGC off, and with the AGC off.
struct BassShift {
    double onLessOff = 0.0;
    double off = 0.0;
};

BassShift bassShiftDb(const Case& c, int64_t mode)
{
    BassShift shift;
    for (const bool kHz : {false, true}) {
        const Recording rec = writeAm("amgain-bass.iq", c, [&](double t) {
            // the case's envelope sped up to put its tone at 1 kHz
            return c.envelope(kHz ? t * 1000.0 / c.bassHz : t);
        });
        for (const bool on : {true, false}) {
            if (on)
                listenersAgc();
            else
                SetAgcParameters(0, 0, -100, 20, 0, 100);
            const Wav w = demodToFile(rec, rangeFor(mode), "amgain-bass.wav");
            EXPECT_TRUE(w.ok) << c.name;
            if (!w.ok)
                return {};
            const double level = (kHz ? -1.0 : 1.0) * toneDb(w, kHz ? 1000.0 : c.bassHz);
            shift.onLessOff += (on ? 1.0 : -1.0) * level;
            if (!on)
                shift.off += level;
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
            double level = 0.0, overshoot = 0.0;
            BassShift shift;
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
                std::snprintf(buf, sizeof buf, ", %+.2f dB against 1 kHz and the AGC off (%+.2f dB with it off)",
                              shift.onLessOff, shift.off);
                line += buf;
            }
            std::printf("%s\n", line.c_str());
            EXPECT_LE(clipped, c.maxFullScale) << line;
            EXPECT_TRUE(!c.dropout || db(level / usbDropout) <= 3.0) << line << ": louder than USB's dropout";
            EXPECT_TRUE(!c.stepAt || overshoot <= 2.0) << line << ": overshoot";
            EXPECT_TRUE(!c.againstKHz || std::fabs(shift.onLessOff) <= 0.5) << line << ": bass";
            EXPECT_TRUE(!c.againstKHz || std::fabs(shift.off) <= 1.0) << line << ": bass against 1 kHz, AGC off";
        }
    }
}

}

namespace {

// The station as sent, at baseband about its carrier: kCarrierAmp, 1 kHz
// at 50 %.
std::complex<double> station(double t)
{
    return kCarrierAmp * (1.0 + 0.5 * cosine(1000, t));
}

// What a case reads of the output, and its limit.
enum class Reads {
    Ripple,     // the 1 kHz level's peak to peak over 50 ms windows in [from, to) [dB]
    Step,       // after a step at `from`: ms until each 5 ms is within 1 dB of settled, and what passes it
    Return,     // peak in 0.3 s from `from` over the steady peak in 0.4 s from `to` [dB]
    SilentPast, // onset at `from`: its peak over the steady one, against the same after 1 s more of silence
    Unclipped,  // no sample at full scale
};

struct FadeCase {
    std::string name;
    double seconds;
    std::function<std::complex<double>(double t)> baseband; // about the carrier
    Reads reads;
    double from, to;
    double ripple = 0.0; // Ripple's limit [dB p-p]
    bool agcOn = true;
    std::vector<int64_t> modes = {0, 1};
};

// The level of each `win` samples from `from` on (rms: the noise a weak
// carrier leaves moves it little).
std::vector<double> windowLevels(const std::vector<float>& x, size_t from, size_t to, size_t win)
{
    std::vector<double> out;
    for (size_t i = from; i + win <= std::min(to, x.size()); i += win)
        out.push_back(rms(x, i, i + win));
    return out;
}

// The 1 kHz level of each 50 ms window in [from, to) [dB].
std::vector<double> toneLevels(const Wav& w, double from, double to)
{
    const auto win = static_cast<size_t>(0.05 * w.rate);
    std::vector<double> out;
    for (auto i = static_cast<size_t>(from * w.rate); i + win <= static_cast<size_t>(to * w.rate); i += win)
        out.push_back(10.0 * std::log10(std::max(wavtone::fitSine(w.samples, i, win, 1000.0 / w.rate).power(), 1e-24)));
    return out;
}

// The station of baseband `b` on a carrier `hz` from the centre, over noise of `noiseDbfs`.
Recording writeStation(const std::string& name, double seconds, const std::function<std::complex<double>(double)>& b,
                       double hz = kCarrier, double noiseDbfs = kNoiseDbfs)
{
    const std::vector<std::complex<double>> n = noise(seconds, noiseDbfs);
    return writeRecording(name, kRate, seconds, [&](double t) {
        const auto i = static_cast<size_t>(std::llround(t * kRate));
        return b(t) * std::polar(1.0, 2 * M_PI * hz * t) + n[i];
    });
}

void agcFor(bool on)
{
    if (on)
        SetAgcParameters(1, 0, -100, 20, 5, 100); // the program's start-up settings
    else
        SetAgcParameters(0, 0, -100, 20, 5, 100);
}

// The output's peak in [at, at + 0.3 s) over its steady peak in [steadyFrom, steadyFrom + 0.4 s) [dB].
double peakOverSteady(const Wav& w, double at, double steadyFrom)
{
    const auto r = static_cast<double>(w.rate);
    const float steady = peak(w.samples, static_cast<size_t>(steadyFrom * r), static_cast<size_t>((steadyFrom + 0.4) * r));
    return db(peak(w.samples, static_cast<size_t>(at * r), static_cast<size_t>((at + 0.3) * r)) / steady);
}

std::vector<FadeCase> fadeCases()
{
    std::vector<FadeCase> cases;
    const double fade10 = 10.0;
    cases.push_back({"flat fade 10 dB at 1 Hz", 3.0,
                     [=](double t) { return std::pow(10.0, -fade10 / 20.0 * (1.0 - cosine(1, t)) / 2.0) * station(t); },
                     Reads::Ripple, 0.5, 2.9, 1.5});
    // a second path 1 ms late (whole cycles of the carrier and the tone) at
    // 0.9, turning once a second: the station fades 25.6 dB, flat
    cases.push_back({"two paths 1 ms apart at 0.9, 1 Hz", 3.0,
                     [](double t) { return station(t) + 0.9 * station(t - 0.001) * std::polar(1.0, 2 * M_PI * t); },
                     Reads::Ripple, 0.5, 2.9, 5.0});
    // two paths 0.5 ms apart: the tone's sidebands fade apart from the carrier
    for (const int hz : {1, 5})
        cases.push_back({"two paths 0.5 ms apart at 0.9, " + std::to_string(hz) + " Hz", 3.0,
                         [=](double t) { return station(t) + 0.9 * station(t - 0.0005) * std::polar(1.0, 2 * M_PI * hz * t); },
                         Reads::Unclipped, 0.0, 0.0});
    cases.push_back({"40 dB step down", 2.0, [](double t) { return (t < 1.0 ? 1.0 : 0.01) * station(t); }, Reads::Step,
                     1.0, 0.0});
    for (const int ms : {10, 40, 200, 500}) {
        const double back = 1.0 + ms / 1000.0;
        cases.push_back({"carrier back after a " + std::to_string(ms) + " ms dropout", 2.0,
                         [=](double t) { return t >= 1.0 && t < back ? std::complex<double>{} : station(t); },
                         Reads::Return, back, 0.5});
    }
    for (const int ms : {20, 50})
        for (const bool on : {false, true}) {
            const double at = ms / 1000.0;
            cases.push_back({"carrier from " + std::to_string(ms) + " ms, AGC " + (on ? "on" : "off"), 1.0,
                             [=](double t) { return t < at ? std::complex<double>{} : station(t); },
                             Reads::SilentPast, at, 0.0, 0.0, on});
        }
    for (int phase = 0; phase < 360; phase += 45)
        for (const bool on : {false, true})
            cases.push_back({"SAM keyed on after 2 s of silence at " + std::to_string(phase) + " degrees, AGC "
                                 + (on ? "on" : "off"),
                             3.0,
                             [=](double t) {
                                 return t < 2.0 ? std::complex<double>{} : station(t) * std::polar(1.0, phase * M_PI / 180.0);
                             },
                             Reads::Return, 2.0, 2.5, 0.0, on, {1}});
    return cases;
}

// What one mode makes of a case: its line, and whether it holds.
bool readCase(const FadeCase& c, const Recording& rec, int64_t mode, std::string& line)
{
    agcFor(c.agcOn);
    const Wav w = demodToFile(rec, rangeFor(mode), "amgain-fade.wav");
    if (!w.ok)
        return false;
    char buf[160];
    const auto r = static_cast<double>(w.rate);
    switch (c.reads) {
    case Reads::Ripple: {
        const std::vector<double> l = toneLevels(w, c.from, c.to);
        const double pp = *std::max_element(l.begin(), l.end()) - *std::min_element(l.begin(), l.end());
        std::snprintf(buf, sizeof buf, "1 kHz %.1f dB p-p", pp);
        line = buf;
        return pp <= c.ripple;
    }
    case Reads::Step: {
        const size_t win = static_cast<size_t>(r / 200);
        const auto at = static_cast<size_t>(c.from * r);
        const std::vector<double> p = windowLevels(w.samples, at, w.samples.size(), win);
        const double settled = rms(w.samples, at + static_cast<size_t>(0.5 * r), at + static_cast<size_t>(0.9 * r));
        size_t last = 0;
        double over = -100.0;
        for (size_t k = 0; k < p.size() && k * win < static_cast<size_t>(0.5 * r); ++k) {
            const double d = db(p[k] / settled);
            over = std::max(over, d);
            if (std::fabs(d) > 1.0)
                last = k + 1;
        }
        const double ms = 1000.0 * static_cast<double>(last * win) / r;
        std::snprintf(buf, sizeof buf, "within 1 dB after %.0f ms, peaks up to %+.1f dB", ms, over);
        line = buf;
        return ms <= 150.0 && over <= 3.0;
    }
    case Reads::Return: {
        const double over = peakOverSteady(w, c.from, c.to);
        std::snprintf(buf, sizeof buf, "peak %+.1f dB over the steady peak", over);
        line = buf;
        return over <= 3.0;
    }
    case Reads::Unclipped: {
        const int clipped = fullScale(w.samples);
        line = std::to_string(clipped) + " at full scale";
        return clipped == 0;
    }
    case Reads::SilentPast: {
        const double over = peakOverSteady(w, c.from, 0.5);
        const Recording later = writeStation("amgain-later.iq", c.seconds + 1.0,
                                             [&](double t) { return c.baseband(t - 1.0) * (t < 1.0 ? 0.0 : 1.0); });
        agcFor(c.agcOn);
        const Wav lw = demodToFile(later, rangeFor(mode), "amgain-later.wav");
        if (!lw.ok)
            return false;
        const double silentPast = peakOverSteady(lw, c.from + 1.0, 1.5);
        std::snprintf(buf, sizeof buf, "onset peak %+.1f dB, after a silent past %+.1f dB", over, silentPast);
        line = buf;
        return std::fabs(over - silentPast) <= 2.0;
    }
    }
    return false;
}

// A flat fade (the whole station fading, as two paths turning against each
// other make it) plays at an even level; a step down settles within 150 ms
// with no thump; a carrier that comes back after a dropout, that starts
// near the recording's first sample, or that a synchronous detector keys on
// after silence, plays no louder than it then goes on.
TEST(AmGain, TheGainFollowsFadesStepsAndDropoutsWithoutOvershoot)
{
    for (const FadeCase& c : fadeCases()) {
        const Recording rec = writeStation("amgain-fade.iq", c.seconds, c.baseband);
        for (const int64_t mode : c.modes) {
            std::string line;
            const bool holds = readCase(c, rec, mode, line);
            line = c.name + ", " + (mode == 0 ? "AM" : "SAM") + ": " + line;
            std::printf("%s\n", line.c_str());
            EXPECT_TRUE(holds) << line;
        }
    }
}

}

namespace {

// A station as a listener tunes it: its carrier 11 kHz above the centre at
// -20 dBFS over noise of -80 dBFS, the range 6-16 kHz; the AGC as the
// program starts (on, no hang, threshold -100, manual 20, slope 5, decay
// 100) unless a case says otherwise.
constexpr double kStationHz = 11000.0;
constexpr double kStationNoiseDbfs = -80.0;

struct Agc {
    bool on = true;
    bool hang = false;
    int64_t manualDb = 20;
    int64_t decayMs = 100;
};

// What a case reads of the output; each gives one figure that must not pass
// the case's limit.
enum class Figure {
    Above100Hz,  // rms above 100 Hz from `at` to the end [dBFS]
    Harmonics,   // the larger of H2 and H3 of `hz` over 1 s from `at` [dBc]
    WorstHarmonics, // the larger of H2 and H3 of `hz` in the worst 100 ms window from `at` to `to` [dBc]
    Sidebands,   // the larger of `hz` +- `offset` against `hz` over 1 s from `at` [dBc]
    Thd,         // the harmonics of `hz` in the range against it over 1 s from `at`, or over 100 ms windows from `at` to `to` [%]
    Ripple,      // the 1 kHz level's peak to peak over 50 ms windows from `at` to `to` [dB]
    LevelAfter,  // 10 ms at `at` + `to` against the level before `at` [dB]
    Settle,      // after a step at `at`: ms until each 5 ms is within 1 dB of settled
    StepPeak,    // peak of 5 ms windows in 0.5 s from `at` over the settled level [dB]
    Return,      // peak in 0.3 s from `at` over the steady peak in 0.4 s from `to` [dB]
    ThumpPeak,   // peak in 50 ms from `at` over the peak in 0.4 s before [dB]
    ThumpBass,   // level below 100 Hz over 50 ms from `at` [dBFS]
    SilentPast,  // onset at `at`: its peak against the same after 1 s more of silence [|dB|]
    Below20Hz,   // rms below 20 Hz from `at` to the end [dBFS]
};

struct StationCase {
    std::string name;
    double seconds;
    std::function<std::complex<double>(double t)> baseband; // about the carrier
    Figure figure;
    double limit;
    double at = 0.5, to = 0.0;
    double hz = 1000.0, offset = 0.0;
    Agc agc = {};
    std::vector<int64_t> modes = {0, 1};
    int maxFullScale = -1; // checked when >= 0
};

std::complex<double> programme(double t)
{
    return kCarrierAmp * (1.0 + 0.5 * cosine(1000, t));
}

double tonePower(const Wav& w, double from, double hz, double seconds = 1.0)
{
    return wavtone::fitSine(w.samples, static_cast<size_t>(from * w.rate), static_cast<size_t>(seconds * w.rate), hz / w.rate)
        .power();
}

// The larger of H2 and H3 of `hz` against it over `seconds` from `from` [dBc].
double harmonicsDb(const Wav& w, double from, double hz, double seconds = 1.0)
{
    const double f = tonePower(w, from, hz, seconds);
    return 10.0 * std::log10(std::max(tonePower(w, from, 2 * hz, seconds), tonePower(w, from, 3 * hz, seconds)) / f);
}

std::vector<StationCase> stationCases()
{
    std::vector<StationCase> cases;
    // A bare carrier whose strength swings (flutter): nothing of it heard.
    for (const int hz : {8, 10, 12})
        for (const double depth : {0.8, 0.95})
            cases.push_back({"bare carrier swinging at " + std::to_string(hz) + " Hz, " + std::to_string(int(depth * 100)) + " %",
                             3.0, [=](double t) { return std::complex<double>(kCarrierAmp * (1.0 + depth * cosine(hz, t))); },
                             Figure::Above100Hz, -55.0, 0.5, 0.0, 0.0, 0.0, {}, {0, 1}, 0});
    // Deep bass: the detector and the level under it leave it undistorted.
    for (const auto& [hz, depth] : std::vector<std::pair<int, double>>{{50, 0.8}, {50, 1.0}, {30, 0.9}, {30, 1.0}, {20, 0.9}, {20, 1.0}})
        cases.push_back({std::to_string(hz) + " Hz at " + std::to_string(int(depth * 100)) + " %, AGC off", 2.0,
                         [=](double t) { return std::complex<double>(kCarrierAmp * (1.0 + depth * cosine(hz, t))); },
                         Figure::Harmonics, -70.0, 0.5, 0.0, double(hz), 0.0, {false, false, 0, 100}, {0, 1}, 0});
    cases.push_back({"50 Hz at 80 %, AGC on", 2.0,
                     [](double t) { return std::complex<double>(kCarrierAmp * (1.0 + 0.8 * cosine(50, t))); },
                     Figure::Harmonics, -60.0, 0.5, 0.0, 50.0, 0.0, {}, {0, 1}, 0});
    // The gain stays off the bass: no sidebands of it on the treble.
    for (const auto& [hz, limit] : std::vector<std::pair<int, double>>{{50, -60.0}, {20, -36.0}})
        cases.push_back({"1 kHz at 10 % over " + std::to_string(hz) + " Hz at 80 %, AGC on", 2.0,
                         [=](double t) {
                             return std::complex<double>(kCarrierAmp * (1.0 + 0.8 * cosine(hz, t) + 0.1 * cosine(1000, t)));
                         },
                         Figure::Sidebands, limit, 0.5, 0.0, 1000.0, double(hz), {}, {0, 1}, 0});
    // The decay the user set governs how fast the gain rises.
    cases.push_back({"station ends, decay 5000: hiss at 100 ms", 2.0,
                     [](double t) { return t < 1.0 ? programme(t) : std::complex<double>{}; }, Figure::LevelAfter, -40.0,
                     1.0, 0.1, 1000.0, 0.0, {true, false, 20, 5000}, {0, 1}});
    cases.push_back({"20 dB step down, decay 5000: level at 100 ms", 2.0,
                     [](double t) { return (t < 1.0 ? 1.0 : 0.1) * programme(t); }, Figure::LevelAfter, -12.0, 1.0, 0.1,
                     1000.0, 0.0, {true, false, 20, 5000}, {0, 1}});
    cases.push_back({"20 dB step down, hang: level at 400 ms", 2.0,
                     [](double t) { return (t < 1.0 ? 1.0 : 0.1) * programme(t); }, Figure::LevelAfter, -18.0, 1.0, 0.4,
                     1000.0, 0.0, {true, true, 20, 100}, {0, 1}});
    cases.push_back({"40 dB step down: ms to within 1 dB", 2.0,
                     [](double t) { return (t < 1.0 ? 1.0 : 0.01) * programme(t); }, Figure::Settle, 150.0, 1.0});
    cases.push_back({"40 dB step down: peak over settled", 2.0,
                     [](double t) { return (t < 1.0 ? 1.0 : 0.01) * programme(t); }, Figure::StepPeak, 2.0, 1.0, 0.0,
                     1000.0, 0.0, {}});
    // The gain falls before a carrier comes back, whatever the decay.
    for (const int64_t decay : {20, 100, 5000})
        for (const int ms : {10, 40, 200, 500}) {
            const double back = 1.0 + ms / 1000.0;
            cases.push_back({"carrier back after " + std::to_string(ms) + " ms, decay " + std::to_string(decay), 2.0,
                             [=](double t) { return t >= 1.0 && t < back ? std::complex<double>{} : programme(t); },
                             Figure::Return, 3.0, back, 0.5, 1000.0, 0.0, {true, false, 20, decay}});
        }
    // A carrier that goes makes no thump.
    for (const bool on : {true, false}) {
        const std::string agc = on ? ", AGC on" : ", AGC off";
        auto dropout = [](double t) { return t >= 1.0 && t < 1.2 ? std::complex<double>{} : programme(t); };
        cases.push_back({"0.2 s dropout: peak over the programme" + agc, 2.0, dropout, Figure::ThumpPeak, 0.0, 1.0, 0.0,
                         1000.0, 0.0, {on, false, 20, 100}, {0, 1}, 0});
        cases.push_back({"0.2 s dropout: below 100 Hz" + agc, 2.0, dropout, Figure::ThumpBass, -50.0, 1.0, 0.0, 1000.0,
                         0.0, {on, false, 20, 100}, {0, 1}, 0});
    }
    // A synchronous detector stays linear through overmodulation.
    for (const bool on : {true, false}) {
        const Agc agc{on, false, 0, 100};
        const std::string onOff = on ? ", AGC on" : ", AGC off";
        for (const auto& [hz, depth, limit] :
             std::vector<std::tuple<int, double, double>>{{1000, 1.1, 3.0}, {1000, 1.3, 3.0}, {300, 1.1, 11.0}, {300, 1.3, 27.0}})
            cases.push_back({"THD of " + std::to_string(hz) + " Hz at " + std::to_string(int(std::lround(depth * 100))) + " %" + onOff,
                             2.0, [=](double t) { return std::complex<double>(kCarrierAmp * (1.0 + depth * cosine(hz, t))); },
                             Figure::Thd, limit, 0.5, 0.0, double(hz), 0.0, agc, {1}});
        cases.push_back({"1 kHz at 10 % over 60 Hz at 100 %" + onOff, 2.0,
                         [](double t) { return std::complex<double>(kCarrierAmp * (1.0 + cosine(60, t) + 0.1 * cosine(1000, t))); },
                         Figure::Sidebands, -18.0, 0.5, 0.0, 1000.0, 60.0, agc, {1}});
    }
    // What the station keeps.
    cases.push_back({"flat fade 10 dB at 1 Hz", 3.0,
                     [](double t) { return std::pow(10.0, -0.5 * (1.0 - cosine(1, t)) / 2.0) * programme(t); },
                     Figure::Ripple, 0.7, 0.5, 2.9});
    // a second path 1 ms late at 0.9, turning once a second: a flat fade of
    // 25.6 dB whose trough falls and comes back at about 260 dB/s
    cases.push_back({"two paths 1 ms apart at 0.9, 1 Hz", 3.0,
                     [](double t) { return programme(t) + 0.9 * programme(t - 0.001) * std::polar(1.0, 2 * M_PI * t); },
                     Figure::Ripple, 2.5, 0.5, 2.9, 1000.0, 0.0, {}, {0, 1}, 0});
    // Selective fading: the carrier alone fades to nothing and back, its
    // sidebands as sent; a synchronous detector keeps the programme linear.
    for (const int hz : {1, 5}) {
        const auto fading = [=](double t) {
            return std::complex<double>(kCarrierAmp * ((1.0 + cosine(hz, t)) / 2.0 + 0.5 * cosine(1000, t)));
        };
        const std::string name = "carrier fading to nothing at " + std::to_string(hz) + " Hz, sidebands kept: ";
        cases.push_back({name + "harmonics", 3.0, fading, Figure::Harmonics, -10.0, 1.0, 0.0, 1000.0, 0.0, {}, {1}});
        cases.push_back({name + "worst 100 ms", 3.0, fading, Figure::WorstHarmonics, -6.0, 0.5, 2.9, 1000.0, 0.0, {}, {1}});
    }
    // Three paths turning against each other fade the carrier and the
    // sidebands apart; a synchronous detector keeps the programme linear
    // through it.
    struct Path {
        double gain, delayS, turnsPerHz;
    };
    const std::vector<Path> late = {{0.8, 0.0005, 1.0}, {0.6, 0.0011, -0.6}};
    for (const double hz : {0.5, 2.0, 5.0}) {
        char name[128];
        std::snprintf(name, sizeof name, "three paths 0.5 and 1.1 ms apart at 0.8 and 0.6, turning at %.1f Hz: THD", hz);
        cases.push_back({name, 4.5,
                         [late, hz](double t) {
                             std::complex<double> v = programme(t);
                             for (const Path& p : late)
                                 v += p.gain * programme(t - p.delayS) * std::polar(1.0, 2 * M_PI * p.turnsPerHz * hz * t);
                             return v;
                         },
                         Figure::Thd, 5.0, 0.5, 4.5, 1000.0, 0.0, {}, {1}});
    }
    for (const auto& [over, depth] : std::vector<std::pair<double, double>>{{100.0, 0.3}, {10.0, 0.3}, {10.0, 0.8}, {10.0, 0.95}})
        cases.push_back({std::to_string(int(std::lround(20 * std::log10(over)))) + " dB step up, depth " + std::to_string(depth).substr(0, 4),
                         2.0, [=](double t) { return (t < 1.0 ? 1.0 / over : 1.0) * kCarrierAmp * (1.0 + depth * cosine(1000, t)); },
                         Figure::StepPeak, 2.0, 1.0, 0.0, 1000.0, 0.0, {}, {0, 1}, 0});
    for (const bool on : {true, false})
        cases.push_back({std::string("carrier from 5 ms, AGC ") + (on ? "on" : "off"), 1.0,
                         [](double t) { return t < 0.005 ? std::complex<double>{} : programme(t); }, Figure::SilentPast, 2.0,
                         0.005, 0.0, 1000.0, 0.0, {on, false, 20, 100}, {0, 1}, -1});
    // A carrier that flutters leaves nothing under the lowest tone a
    // station sends, bare or under a programme.
    for (const bool onProgramme : {false, true})
        for (const int hz : {5, 8, 10, 12, 15})
            for (const double depth : {0.5, 0.8, 0.9, 0.95})
                cases.push_back({std::string(onProgramme ? "1 kHz at 50 %" : "bare carrier") + " fluttering at " + std::to_string(hz)
                                     + " Hz, " + std::to_string(int(std::lround(depth * 100))) + " %: below 20 Hz",
                                 2.0,
                                 [=](double t) {
                                     const std::complex<double> sent = onProgramme ? programme(t) : kCarrierAmp;
                                     return (1.0 + depth * cosine(hz, t)) * sent;
                                 },
                                 Figure::Below20Hz, -30.0, 0.5, 0.0, double(hz), 0.0, {}, {0, 1}, 0});
    return cases;
}

Recording writeTuned(const std::string& name, double seconds, const std::function<std::complex<double>(double)>& b)
{
    return writeStation(name, seconds, b, kStationHz, kStationNoiseDbfs);
}

Wav tuneIn(const Recording& rec, int64_t mode, const Agc& agc, const std::string& out)
{
    SetAgcParameters(agc.on, agc.hang, -100, agc.manualDb, 5, agc.decayMs);
    return demodToFile(rec, {(kCentreHz + 6000.0) / 1000, (kCentreHz + 16000.0) / 1000, 0, mode, kCentreHz}, out);
}

size_t at(const Wav& w, double s)
{
    return std::min(w.samples.size(), static_cast<size_t>(s * w.rate));
}

// 5 ms window levels after a step at `from` against the settled level
// (0.5-0.9 s after it) [dB].
std::vector<double> stepLevels(const Wav& w, double from)
{
    const size_t win = static_cast<size_t>(w.rate / 200), start = at(w, from);
    const double settled = rms(w.samples, at(w, from + 0.5), at(w, from + 0.9));
    std::vector<double> out;
    for (const double v : windowLevels(w.samples, start, at(w, from + 0.5), win))
        out.push_back(db(v / settled));
    return out;
}

double figureOf(const StationCase& c, const Wav& w, int64_t mode)
{
    const std::vector<float>& x = w.samples;
    switch (c.figure) {
    case Figure::Above100Hz: {
        const std::vector<float> high = butterworth(x, w.rate, 100.0, true);
        return db(rms(high, at(w, c.at), x.size()));
    }
    case Figure::Harmonics:
        return harmonicsDb(w, c.at, c.hz);
    case Figure::WorstHarmonics: {
        double worst = -std::numeric_limits<double>::infinity();
        for (double from = c.at; from + 0.1 <= c.to + 1e-9; from += 0.1)
            worst = std::max(worst, harmonicsDb(w, from, c.hz, 0.1));
        return worst;
    }
    case Figure::Sidebands: {
        const double f = tonePower(w, c.at, c.hz);
        return 10.0 * std::log10(std::max(tonePower(w, c.at, c.hz - c.offset), tonePower(w, c.at, c.hz + c.offset)) / f);
    }
    case Figure::Thd: {
        // over 100 ms windows, whose tone keeps its phase where a fade turns it
        const double seconds = c.to > c.at ? 0.1 : 1.0, to = c.to > c.at ? c.to : c.at + 1.0;
        double h = 0.0, f = 0.0;
        for (double from = c.at; from + seconds <= to + 1e-9; from += seconds) {
            for (int k = 2; k * c.hz < 5000.0; ++k)
                h += tonePower(w, from, k * c.hz, seconds);
            f += tonePower(w, from, c.hz, seconds);
        }
        return 100.0 * std::sqrt(h / f);
    }
    case Figure::Ripple: {
        const std::vector<double> l = toneLevels(w, c.at, c.to);
        return *std::max_element(l.begin(), l.end()) - *std::min_element(l.begin(), l.end());
    }
    case Figure::LevelAfter:
        return db(rms(x, at(w, c.at + c.to), at(w, c.at + c.to + 0.01)) / rms(x, at(w, c.at - 0.3), at(w, c.at - 0.05)));
    case Figure::Settle: {
        const std::vector<double> l = stepLevels(w, c.at);
        size_t last = 0;
        for (size_t k = 0; k < l.size(); ++k)
            if (std::fabs(l[k]) > 1.0)
                last = k + 1;
        return 5.0 * static_cast<double>(last);
    }
    case Figure::StepPeak: {
        const std::vector<double> l = stepLevels(w, c.at);
        return *std::max_element(l.begin(), l.end());
    }
    case Figure::Return:
        return peakOverSteady(w, c.at, c.to);
    case Figure::ThumpPeak:
        return db(peak(x, at(w, c.at), at(w, c.at + 0.05)) / peak(x, at(w, c.at - 0.4), at(w, c.at)));
    case Figure::ThumpBass:
        return db(rms(butterworth(x, w.rate, 100.0, false), at(w, c.at), at(w, c.at + 0.05)));
    case Figure::SilentPast: {
        const double over = peakOverSteady(w, c.at, 0.5);
        const Recording later = writeTuned("amgain-later.iq", c.seconds + 1.0,
                                           [&](double t) { return c.baseband(t - 1.0) * (t < 1.0 ? 0.0 : 1.0); });
        const Wav lw = tuneIn(later, mode, c.agc, "amgain-later.wav");
        return lw.ok ? std::fabs(over - peakOverSteady(lw, c.at + 1.0, 1.5)) : std::numeric_limits<double>::infinity();
    }
    case Figure::Below20Hz:
        return db(rms(butterworth(x, w.rate, 20.0, false), at(w, c.at), x.size()));
    }
    return std::numeric_limits<double>::infinity();
}

// A station as a listener tunes it: a carrier that flutters or goes plays
// no thump and the bass under it stays clean; the gain rises no faster than
// the decay set, yet is down before a carrier comes back; a synchronous
// detector stays linear through overmodulation; fades, steps and onsets
// play as they did.
TEST(AmGain, ATunedStationPlaysAsAReceiverHoldsIt)
{
    for (const StationCase& c : stationCases()) {
        const Recording rec = writeTuned("amgain-station.iq", c.seconds, c.baseband);
        for (const int64_t mode : c.modes) {
            const Wav w = tuneIn(rec, mode, c.agc, "amgain-station.wav");
            ASSERT_TRUE(w.ok && w.samples.size() >= at(w, c.seconds - 0.01)) << c.name;
            const double figure = figureOf(c, w, mode);
            const int clipped = fullScale(w.samples);
            char buf[256];
            std::snprintf(buf, sizeof buf, "%s, %s: %.2f (limit %.1f), %d at full scale", c.name.c_str(),
                          mode == 0 ? "AM" : "SAM", figure, c.limit, clipped);
            std::printf("%s\n", buf);
            EXPECT_LE(figure, c.limit) << buf;
            EXPECT_TRUE(c.maxFullScale < 0 || clipped <= c.maxFullScale) << buf;
        }
    }
}

}

namespace {

// Events a receiver meets on a station, each answered as a good one does:
//  - nothing before its cause: the 1 kHz tone, fitted per ms, stays within
//    1 dB of its level until 12 ms before the event (the AGC's window delays
//    the audio by 10 ms; no gain may move earlier than that);
//  - no thump: from 10 to 200 ms after the event's end nothing below 200 Hz
//    passes the programme's peak less `thumpDb`;
//  - back clean: in the 10-60 ms after it nothing passes the programme's
//    peak by more than 3 dB.
// Several events lie in one recording, 0.8 s apart, so the grid runs in few
// recordings; each is measured against the programme just before it.
struct Event {
    double at, ms;
    double thumpDb; // limit below the programme's peak [dB]; NaN: not judged
};

struct EventRow {
    std::string name;
    std::vector<Event> events;
    std::function<std::complex<double>(double t)> baseband; // the station with its events
    Agc agc = {};
};

constexpr double kFirstEvent = 0.7, kEventGap = 0.8;

// Static: 64 tones at random frequencies within 4.5 kHz of the station and
// random phases, `overDb` over the carrier in all, the same for a seed.
std::function<std::complex<double>(double t)> crash(double from, double ms, double overDb, uint64_t seed)
{
    std::vector<std::pair<double, double>> tones(64);
    uint64_t s = seed * 0x9E3779B97F4A7C15ull + 1;
    auto uniform = [&] {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(s >> 11) / 9007199254740992.0;
    };
    for (auto& [hz, phase] : tones) {
        hz = (2.0 * uniform() - 1.0) * 4500.0;
        phase = 2 * M_PI * uniform();
    }
    const double amp = kCarrierAmp * std::pow(10.0, overDb / 20.0) / std::sqrt(64.0);
    const double to = from + ms / 1000.0;
    return [=](double t) {
        std::complex<double> v;
        if (t >= from && t < to)
            for (const auto& [hz, phase] : tones)
                v += amp * std::polar(1.0, 2 * M_PI * hz * t + phase);
        return v;
    };
}

std::vector<EventRow> eventRows()
{
    std::vector<EventRow> rows;
    // steps up and back down, AGC on
    for (const double d : {3.0, 6.0, 10.0, 20.0, 40.0}) {
        const double up = std::pow(10.0, d / 20.0), at = kFirstEvent, back = kFirstEvent + 2 * kEventGap;
        rows.push_back({"step of " + std::to_string(int(d)) + " dB up, then down",
                        {{at, 0.0, 20.0}, {back, 0.0, 20.0}},
                        [=](double t) { return (t >= at && t < back ? 1.0 : 1.0 / up) * programme(t); }});
    }
    // one static crash of each length, several seeds and strengths
    const double lengths[] = {1.0, 2.0, 5.0, 10.0, 15.0, 20.0, 30.0};
    for (const double over : {10.0, 20.0, 30.0})
        for (const uint64_t seed : {1, 2, 3}) {
            EventRow r{"static crashes of 1-30 ms at +" + std::to_string(int(over)) + " dB, seed " + std::to_string(seed), {}, {}};
            std::vector<std::function<std::complex<double>(double)>> crashes;
            double at = kFirstEvent;
            for (const double ms : lengths) {
                r.events.push_back({at, ms, ms <= 15.0 ? 20.0 : 10.0});
                crashes.push_back(crash(at, ms, over, seed * 100 + static_cast<uint64_t>(ms)));
                at += kEventGap;
            }
            r.baseband = [crashes](double t) {
                std::complex<double> v = programme(t);
                for (const auto& c : crashes)
                    v += c(t);
                return v;
            };
            rows.push_back(r);
        }
    // the carrier dropping out, and coming back
    {
        EventRow r{"dropouts of 10-500 ms", {}, {}};
        std::vector<std::pair<double, double>> gone;
        double at = kFirstEvent;
        for (const double ms : {10.0, 40.0, 200.0, 500.0}) {
            r.events.push_back({at, ms, NAN});
            gone.emplace_back(at, at + ms / 1000.0);
            at += kEventGap + ms / 1000.0;
        }
        r.baseband = [gone](double t) {
            for (const auto& [from, to] : gone)
                if (t >= from && t < to)
                    return std::complex<double>{};
            return programme(t);
        };
        rows.push_back(r);
    }
    // another carrier passing beside the station
    for (const double offset : {-2500.0, -1500.0, 1500.0, 2500.0})
        for (const double over : {6.0, 20.0, 26.0}) {
            EventRow r{"a carrier " + std::to_string(int(offset)) + " Hz off at +" + std::to_string(int(over)) + " dB", {}, {}};
            std::vector<std::pair<double, double>> on;
            double at = kFirstEvent;
            for (const double ms : {20.0, 100.0, 500.0}) {
                r.events.push_back({at, ms, 20.0});
                on.emplace_back(at, at + ms / 1000.0);
                at += kEventGap + ms / 1000.0;
            }
            const double amp = kCarrierAmp * std::pow(10.0, over / 20.0);
            r.baseband = [on, amp, offset](double t) {
                std::complex<double> v = programme(t);
                for (const auto& [from, to] : on)
                    if (t >= from && t < to)
                        v += amp * std::polar(1.0, 2 * M_PI * offset * t);
                return v;
            };
            rows.push_back(r);
        }
    return rows;
}

// The tone's level in each ms [dB].
std::vector<double> toneEachMs(const Wav& w)
{
    const auto win = static_cast<size_t>(w.rate / 1000);
    std::vector<double> out;
    for (size_t i = 0; i + win <= w.samples.size(); i += win)
        out.push_back(10.0 * std::log10(std::max(wavtone::fitSine(w.samples, i, win, 1000.0 / w.rate).power(), 1e-24)));
    return out;
}

struct EventFigures {
    double earlyMs;  // the first ms before the event whose tone moved by more than 1 dB (0: none)
    double thumpDb;  // below 200 Hz, 10-200 ms after, over the programme's peak
    double returnDb; // peak 10-60 ms after over the programme's peak
};

EventFigures eventFigures(const Wav& w, const std::vector<double>& tone, const std::vector<float>& low, const Event& e)
{
    EventFigures f{0.0, 0.0, 0.0};
    const auto ms = [](double s) { return static_cast<size_t>(std::lround(s * 1000.0)); };
    std::vector<double> before(tone.begin() + static_cast<long>(ms(e.at - 0.4)), tone.begin() + static_cast<long>(ms(e.at - 0.15)));
    std::nth_element(before.begin(), before.begin() + static_cast<long>(before.size() / 2), before.end());
    const double base = before[before.size() / 2];
    for (size_t k = ms(e.at - 0.15); k < ms(e.at); ++k)
        if (std::fabs(tone[k] - base) > 1.0) {
            f.earlyMs = static_cast<double>(k) - static_cast<double>(ms(e.at));
            break;
        }
    const double end = e.at + e.ms / 1000.0;
    const float prog = peak(w.samples, at(w, e.at - 0.4), at(w, e.at - 0.1));
    f.thumpDb = db(peak(low, at(w, end + 0.01), at(w, end + 0.2)) / prog);
    f.returnDb = db(peak(w.samples, at(w, end + 0.01), at(w, end + 0.06)) / prog);
    return f;
}

TEST(AmGain, EveryEventIsAnsweredAfterItsCauseWithoutAThump)
{
    for (const EventRow& r : eventRows()) {
        const double seconds = r.events.back().at + r.events.back().ms / 1000.0 + kEventGap;
        const Recording rec = writeTuned("amgain-events.iq", seconds, r.baseband);
        for (const int64_t mode : {0, 1}) {
            const Wav w = tuneIn(rec, mode, r.agc, "amgain-events.wav");
            ASSERT_TRUE(w.ok && w.samples.size() >= at(w, seconds - 0.01)) << r.name;
            const std::vector<double> tone = toneEachMs(w);
            const std::vector<float> low = butterworth(w.samples, w.rate, 200.0, false);
            for (const Event& e : r.events) {
                const EventFigures f = eventFigures(w, tone, low, e);
                char buf[256];
                std::snprintf(buf, sizeof buf, "%s, %s, event at %.2f s (%.0f ms): moved %.0f ms before, below 200 Hz %+.1f dB, back %+.1f dB",
                              r.name.c_str(), mode == 0 ? "AM" : "SAM", e.at, e.ms, f.earlyMs, f.thumpDb, f.returnDb);
                std::printf("%s\n", buf);
                EXPECT_GE(f.earlyMs, -12.0) << buf;
                EXPECT_TRUE(std::isnan(e.thumpDb) || f.thumpDb <= -e.thumpDb) << buf;
                EXPECT_LE(f.returnDb, 3.0) << buf;
            }
        }
    }
}

}
