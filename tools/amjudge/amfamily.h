#pragma once
// The family of AM and SAM stations the judge plays, each member drawn from
// its own seed: a programme (tones, bass, speech-like band noise), one event
// (a level step, noise bursts, a swell, a carrier beside it, a dropout, the
// station ending, fading or flutter), a recording rate and an AGC setting.
// A member's recording has a lead of kLeadSeconds before its body (time 0),
// where the station plays as in its body before the event, so the receivers
// have settled when the body starts.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "agc/agc.h"
#include "amjudge/butterworth.h"

namespace amjudge {

inline constexpr double kLeadSeconds = 1.0;
// The station plays on this long past the body, so the recording's end (the
// carrier stopping as the receiver's input does) lies outside what is judged.
inline constexpr double kTailSeconds = 0.2;
inline constexpr double kCarrierHz = 10000.0;  // the station's offset from the recording's centre
inline constexpr double kCarrierAmp = 0.0316;  // -30 dBFS
inline constexpr double kGridRate = 48000.0;   // the station is made at this rate, then interpolated
inline constexpr double kNoiseDbc = -60.0;     // background noise in 10 kHz against the carrier

enum class Programme { Tone, ToneBass, Speech, TonesBass };
enum class Event { Step, Burst, BurstTrain, Swell, Interferer, Dropout, Ending, FlatFade, TwoPath, ThreePath, Flutter };
enum class AgcSetting { StartUp, Decay20, Decay1000Hang, Off };

struct ToneMod {
    double hz, depth;
};
struct Span {
    double from, to; // [s] of the body
};

struct Member {
    uint64_t seed = 0;
    bool sam = false;
    double rate = 96000.0;
    Programme programme = Programme::Tone;
    std::vector<ToneMod> tones; // the bass, when there is one, last
    double speechRms = 0.0;
    Event event = Event::Step;
    double at = 1.0, length = 0.0; // [s]
    double db = 0.0;               // step, burst, swell or carrier level [dB against the carrier]
    double offsetHz = 0.0;         // the carrier beside
    std::vector<Span> bursts;
    double fadeHz = 0.0, fadeDepthDb = 0.0;
    double r1 = 0.0, tau1Ms = 0.0, r2 = 0.0, tau2Ms = 0.0, fade2Ratio = 1.0;
    AgcSetting agc = AgcSetting::StartUp;
    double seconds = 3.0; // the body's length
};

inline bool isFading(Event e)
{
    return e == Event::FlatFade || e == Event::TwoPath || e == Event::ThreePath || e == Event::Flutter;
}

// The library's settings for a member's AGC (the program's start-up ones,
// threshold -100 dBm and slope 5, changed where the setting says).
inline solkat::AgcParams agcParamsFor(AgcSetting s)
{
    solkat::AgcParams p;
    p.decayMs = s == AgcSetting::Decay20 ? 20.0 : s == AgcSetting::Decay1000Hang ? 1000.0 : 100.0;
    p.hang = s == AgcSetting::Decay1000Hang;
    p.on = s != AgcSetting::Off;
    p.manualDb = -6.0 - 20.0 * std::log10(kCarrierAmp); // the carrier's full modulation at -6 dBFS
    return p;
}

inline std::string describe(const Member& m)
{
    static const char* const kProgrammes[] = {"tone", "tone+bass", "speech", "tones+bass"};
    static const char* const kEvents[] = {"step",    "burst",  "burst train", "swell",    "carrier", "dropout",
                                          "ending",  "flat fade", "two-path", "three-path", "flutter"};
    static const char* const kAgcs[] = {"AGC start-up", "AGC decay 20", "AGC decay 1000 hang", "AGC off"};
    std::string s = std::string(m.sam ? "SAM " : "AM ") + std::to_string(static_cast<int>(m.rate / 1000)) + "k " +
                    kProgrammes[static_cast<int>(m.programme)];
    char b[160];
    for (const ToneMod& t : m.tones) {
        std::snprintf(b, sizeof b, " %.0fHz/%.0f%%", t.hz, 100 * t.depth);
        s += b;
    }
    if (m.programme == Programme::Speech) {
        std::snprintf(b, sizeof b, " %.0f%%rms", 100 * m.speechRms);
        s += b;
    }
    std::snprintf(b, sizeof b, " | %s at %.3fs len %.3fs %+.1fdB off %+.0fHz n %zu fade %.2fHz %.1fdB r %.2f/%.2f "
                  "tau %.2f/%.2fms | %s | member %llu",
                  kEvents[static_cast<int>(m.event)], m.at, m.length, m.db, m.offsetHz, m.bursts.size(), m.fadeHz,
                  m.fadeDepthDb, m.r1, m.r2, m.tau1Ms, m.tau2Ms, kAgcs[static_cast<int>(m.agc)],
                  static_cast<unsigned long long>(m.seed));
    return s + b;
}

class Draw {
public:
    explicit Draw(uint64_t seed) : rng_(seed) {}
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    double logUniform(double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }
    double gauss() { return std::normal_distribution<double>(0.0, 1.0)(rng_); }

private:
    std::mt19937_64 rng_;
};

inline void drawProgramme(Member& m, Draw& d)
{
    m.programme = static_cast<Programme>(d.pick(4));
    const double bass = m.programme == Programme::ToneBass ? d.uniform(0.2, 0.6)
                        : m.programme == Programme::TonesBass ? d.uniform(0.2, 0.4)
                                                                : 0.0;
    if (m.programme == Programme::Tone || m.programme == Programme::ToneBass)
        m.tones.push_back({d.uniform(300, 3000), std::min(d.uniform(0.2, 0.5), 0.95 - bass)});
    if (m.programme == Programme::TonesBass)
        for (int k = 0, n = 2 + d.pick(2); k < n; ++k)
            m.tones.push_back({d.uniform(300, 3000), (0.95 - bass) / n * d.uniform(0.5, 1.0)});
    if (bass > 0.0)
        m.tones.push_back({d.uniform(60, 150), bass});
    if (m.programme == Programme::Speech)
        m.speechRms = d.uniform(0.2, 0.35);
}

inline void drawEvent(Member& m, Draw& d)
{
    m.event = static_cast<Event>(d.pick(11));
    m.at = d.uniform(0.9, 1.2);
    switch (m.event) {
    case Event::Step: m.db = (d.pick(2) ? 1 : -1) * d.uniform(3, 40); break;
    case Event::Burst:
        m.length = d.uniform(0.001, 0.1);
        m.db = d.uniform(6, 40);
        m.bursts.push_back({m.at, m.at + m.length});
        break;
    case Event::BurstTrain: {
        const double perSecond = d.uniform(5, 20), each = d.uniform(0.001, std::min(0.1, 0.5 / perSecond));
        m.db = d.uniform(6, 40);
        for (int k = 0, n = 5 + d.pick(16); k < n; ++k)
            m.bursts.push_back({m.at + k / perSecond, m.at + k / perSecond + each});
        m.length = m.bursts.back().to - m.at;
        break;
    }
    case Event::Swell: m.length = d.uniform(0.01, 0.06); m.db = 20.0; break;
    case Event::Interferer:
        m.offsetHz = (d.pick(2) ? 1 : -1) * d.uniform(500, 3000);
        m.db = d.uniform(6, 26);
        m.length = d.logUniform(0.01, 10.0);
        break;
    case Event::Dropout: m.length = d.uniform(0.01, 0.5); break;
    case Event::Ending: break;
    case Event::FlatFade: m.fadeHz = d.uniform(0.5, 5); m.fadeDepthDb = d.uniform(10, 30); break;
    case Event::ThreePath:
        m.r2 = d.uniform(0.3, 0.8);
        m.tau2Ms = d.uniform(0.2, 1.5);
        m.fade2Ratio = d.uniform(0.5, 1.5);
        [[fallthrough]];
    case Event::TwoPath:
        m.fadeHz = d.uniform(0.5, 5);
        m.r1 = d.uniform(0.5, 0.95);
        m.tau1Ms = d.uniform(0.1, 1.0);
        break;
    case Event::Flutter: m.fadeHz = d.uniform(5, 15); m.r1 = d.uniform(0.3, 0.8); break;
    }
    m.seconds = isFading(m.event) ? 4.0 : m.event == Event::Ending ? m.at + 1.0 : m.at + m.length + 1.6;
}

// mode : 0 either, 1 AM, 2 SAM; rate : 0 any, else that rate.
inline Member drawMember(uint64_t seed, int mode = 0, double rate = 0.0)
{
    Draw d(seed);
    Member m;
    m.seed = seed;
    m.sam = mode == 0 ? d.pick(2) == 1 : mode == 2;
    const double u = d.uniform(0, 1);
    m.rate = rate > 0 ? rate : u < 0.7 ? 96000.0 : u < 0.8 ? 48000.0 : u < 0.9 ? 250000.0 : 2000000.0;
    drawProgramme(m, d);
    drawEvent(m, d);
    m.agc = static_cast<AgcSetting>(d.pick(4));
    return m;
}

// The i-th member of the family drawn from `seed` (splitmix64 of both).
inline uint64_t memberSeed(uint64_t seed, uint64_t i)
{
    uint64_t z = seed * 0x9E3779B97F4A7C15ULL + (i + 1) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}
