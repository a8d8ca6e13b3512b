// SAM's carrier loop keeps its station as a receiver's does: a burst of
// static, a crash at full scale or another carrier passing close by for a
// moment leaves it locked, or locked again within 50 ms of its end, static
// plays as static (no block of level under it), and a
// strong carrier beside it leaves no whistle after it either; a
// station keying on after silence, up to 1 kHz off the range's centre, is
// locked within 10 ms and starts without a thump; a drifting carrier and one
// deep in noise are held. "Locked": the best fit of the station's 1 kHz tone
// leaves less than -20 dB of the tone in a 10 ms window of the output.
// The station: a carrier 11 kHz above the recording's centre at -20 dBFS,
// 1 kHz at 50 %, noise at -80 dBFS, in a range of 6-16 kHz, with the
// program's start-up AGC (at -30 dBFS beside a strong carrier).
#include <gtest/gtest.h>

#include <optional>

#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 5000000.0;
constexpr double kStationHz = 11000.0; // from the centre
constexpr double kTone = 1000.0;
constexpr double kNoise = 1e-4;        // -80 dBFS, complex
constexpr double kWindowS = 0.01;      // what "locked" is judged over
constexpr double kLockedDb = -20.0;    // most the tone's fit may leave

double db(double ratio)
{
    return 20.0 * std::log10(std::max(ratio, 1e-12));
}

double fromDb(double d)
{
    return std::pow(10.0, d / 20.0);
}

uint64_t mixBits(uint64_t h)
{
    h ^= h >> 31;
    h *= 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

// Uniform in [0, 1) from a seed and an index, the same every run.
double uniform(uint64_t seed, uint64_t i)
{
    return static_cast<double>(mixBits(seed * 0x100000001B3ull + i) >> 11) / 9007199254740992.0;
}

// Complex white noise of rms `rms`, by the sample's index (sum of uniforms).
std::complex<double> whiteNoise(uint64_t seed, uint64_t i, double rms)
{
    double re = 0.0, im = 0.0;
    for (uint64_t k = 0; k < 4; ++k) {
        re += uniform(seed, 8 * i + k) - 0.5;
        im += uniform(seed, 8 * i + 4 + k) - 0.5;
    }
    return std::complex<double>(re, im) * (rms * std::sqrt(1.5));
}

// What passes over the station for a moment.
enum class Kind {
    Static,    // noise spread over `widthHz` about the station (64 tones, random phases)
    FullScale, // every sample at full scale, its phase at random
    Carrier,   // a bare carrier `offsetHz` from the station
};

struct Burst {
    Kind kind;
    double at, ms;
    double overDb = 0.0;   // over the station's carrier (Static: its rms; Carrier: its level)
    double offsetHz = 0.0; // Carrier
    uint64_t seed = 1;
    double widthHz = 10000.0;
    double end() const { return at + ms / 1000.0; }
};

struct Station {
    double rate = 96000.0;
    double carrier = 0.1;       // -20 dBFS
    double offsetHz = 0.0;      // from kStationHz
    double driftHzPerS = 0.0;
    double from = -1.0;         // keyed on here [s] (silence before); < 0: always on
    double phase = 0.0;         // at the key-on [radians]
    double noiseInRange = 0.0;  // rms of white noise over the recording's band, beyond kNoise
    std::vector<Burst> bursts;
};

// The samples of each burst, so the recording's writer reads them by index.
struct BurstSamples {
    int64_t first = 0;
    std::vector<std::complex<double>> x;
};

BurstSamples burstSamples(const Burst& b, const Station& s)
{
    BurstSamples out;
    out.first = std::llround(b.at * s.rate);
    const auto n = static_cast<size_t>(std::llround(b.ms / 1000.0 * s.rate));
    out.x.resize(n);
    const double level = s.carrier * fromDb(b.overDb);
    const double hz = kStationHz + (b.kind == Kind::Carrier ? b.offsetHz : 0.0);
    std::vector<double> tones, phases;
    for (uint64_t k = 0; b.kind == Kind::Static && k < 64; ++k) {
        tones.push_back(kStationHz + (uniform(b.seed, 2 * k) - 0.5) * b.widthHz);
        phases.push_back(2 * M_PI * uniform(b.seed, 2 * k + 1));
    }
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(out.first + static_cast<int64_t>(i)) / s.rate;
        std::complex<double> v;
        switch (b.kind) {
        case Kind::Static:
            for (size_t k = 0; k < tones.size(); ++k)
                v += std::polar(level / 8.0, 2 * M_PI * tones[k] * t + phases[k]);
            break;
        case Kind::FullScale:
            v = std::polar(1.0, 2 * M_PI * uniform(b.seed, i));
            break;
        case Kind::Carrier:
            v = std::polar(level, 2 * M_PI * hz * t);
            break;
        }
        out.x[i] = v;
    }
    return out;
}

Recording writeStation(const std::string& name, const Station& s, double seconds)
{
    std::vector<BurstSamples> bursts;
    for (const Burst& b : s.bursts)
        bursts.push_back(burstSamples(b, s));
    return writeRecording(name, s.rate, seconds, [&](double t) {
        const int64_t i = std::llround(t * s.rate);
        std::complex<double> x = whiteNoise(7, static_cast<uint64_t>(i), kNoise);
        if (s.noiseInRange > 0.0)
            x += whiteNoise(11, static_cast<uint64_t>(i), s.noiseInRange);
        if (s.from < 0.0 || t >= s.from) {
            const double on = s.from < 0.0 ? 0.0 : s.from;
            const double hz = kStationHz + s.offsetHz;
            const double cycles = hz * t + 0.5 * s.driftHzPerS * t * t - hz * on;
            x += s.carrier * (1.0 + 0.5 * std::cos(2 * M_PI * kTone * t)) * std::polar(1.0, 2 * M_PI * cycles + s.phase);
        }
        for (const BurstSamples& b : bursts)
            if (i >= b.first && i < b.first + static_cast<int64_t>(b.x.size()))
                x += b.x[static_cast<size_t>(i - b.first)];
        return x;
    });
}

void startUpAgc(bool on = true)
{
    SetAgcParameters(on ? 1 : 0, 0, -100, 20, 5, 100);
}

// The range about the station [Hz from it] and the passband tuning.
Demod rangeAbout(double loHz, double hiHz, double pbtHz = 0.0)
{
    return {(kCentreHz + kStationHz + loHz) / 1000.0, (kCentreHz + kStationHz + hiHz) / 1000.0, pbtHz / 1000.0, 1,
            kCentreHz};
}

const Demod kRange = rangeAbout(-5000.0, 5000.0);

// What the best fit of the 1 kHz tone leaves of each 10 ms window from
// `from` on [dB against the tone].
std::vector<double> leftOver(const Wav& w, double from)
{
    const auto win = static_cast<size_t>(kWindowS * w.rate);
    std::vector<double> out;
    for (auto i = static_cast<size_t>(from * w.rate); i + win <= w.samples.size(); i += win) {
        const wavtone::Fit f = wavtone::fitSine(w.samples, i, win, kTone / w.rate);
        const double mean = f.sum / static_cast<double>(win), c = 2 * M_PI * kTone / w.rate;
        double rest = 0.0;
        for (size_t k = 0; k < win; ++k) {
            const double fit = f.a * std::cos(c * static_cast<double>(k)) + f.b * std::sin(c * static_cast<double>(k));
            const double r = w.samples[i + k] - mean - fit;
            rest += r * r;
        }
        out.push_back(10.0 * std::log10(std::max(rest, 1e-30) / std::max(f.power() * win / 2.0, 1e-30)));
    }
    return out;
}

// How long after `from` the output is locked to its end [ms]; -1 if its
// last window is not.
double lockedAfterMs(const Wav& w, double from)
{
    const std::vector<double> l = leftOver(w, from);
    size_t k = l.size();
    while (k > 0 && l[k - 1] < kLockedDb)
        --k;
    return k == l.size() ? -1.0 : 1000.0 * kWindowS * static_cast<double>(k);
}

// The share of 10 ms windows from `from` on that are not locked.
double unlockedShare(const Wav& w, double from)
{
    const std::vector<double> l = leftOver(w, from);
    const auto n = std::count_if(l.begin(), l.end(), [](double d) { return d >= kLockedDb; });
    return l.empty() ? 1.0 : static_cast<double>(n) / static_cast<double>(l.size());
}

float peakOf(const std::vector<float>& x, double from, double to, int rate)
{
    float p = 0.0f;
    for (auto i = static_cast<size_t>(from * rate); i < std::min(x.size(), static_cast<size_t>(to * rate)); ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

// The peak in 0.3 s from `at` over the steady peak from 0.5 s after it [dB].
double onsetOverSteady(const Wav& w, double at)
{
    return db(peakOf(w.samples, at, at + 0.3, w.rate) / peakOf(w.samples, at + 0.5, at + 0.9, w.rate));
}

// The 1 kHz tone's level over 100 ms windows from `from` on: the lowest
// and highest [dB].
std::pair<double, double> toneSpreadDb(const Wav& w, double from)
{
    const auto win = static_cast<size_t>(0.1 * w.rate);
    double lo = 1e9, hi = -1e9;
    for (auto i = static_cast<size_t>(from * w.rate); i + win <= w.samples.size(); i += win) {
        const double l = 10.0 * std::log10(std::max(wavtone::fitSine(w.samples, i, win, kTone / w.rate).power(), 1e-24));
        lo = std::min(lo, l);
        hi = std::max(hi, l);
    }
    return {lo, hi};
}

// What a case reads of the output, and its limit.
enum class Reads {
    LockedAgain, // after the last burst's end (or the key-on): locked to the end within `limit` ms
    // share of windows not locked from 0.1 s on, in SAM and in AM on the
    // same recording, each no more than `limit`: a crash takes the tone out
    // of its own windows only
    Unlocked,
    KeyOn,       // locked within `limit` ms of the key-on, its peak <= +3 dB over the steady one
    Held,        // from 0.5 s on: no window unlocked, the tone's 100 ms levels within `limit` dB p-p
    HeldInNoise, // from 0.5 s on: the tone's SNR at least `limit` dB (what the loop made of it before)
    SilentPast,  // keyed on near the recording's start: its onset peak within `limit` dB of one after 1 s of silence
    // as LockedAgain, and in 10-60 ms after the last burst's end nothing
    // over the programme's steady peak before the first by more than 3 dB
    CleanAgain,
    // from the first burst's start to 200 ms after the last's end, nothing
    // below 40 Hz over the programme's steady peak before it less `limit` dB:
    // static plays as static, not as a block of level
    NoBass,
};

struct Case {
    std::string name;
    Station station;
    double seconds;
    Demod range;
    Reads reads;
    double limit;
    bool agcOn = true;
};

std::string rateName(double rate)
{
    return std::to_string(std::lround(rate / 1000.0)) + " kS/s";
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    // one static crash, 5 noise seeds, 1-10 ms at +20 to +30 dB
    for (uint64_t seed = 1; seed <= 5; ++seed)
        for (const double ms : {1.0, 10.0})
            for (const double over : {20.0, 30.0}) {
                Station s;
                s.bursts.push_back({Kind::Static, 1.0, ms, over, 0.0, seed});
                char name[96];
                std::snprintf(name, sizeof name, "static crash %.0f ms at +%.0f dB, seed %llu", ms, over,
                              static_cast<unsigned long long>(seed));
                all.push_back({name, s, 2.0, kRange, Reads::LockedAgain, 50.0});
            }
    // a 15 ms crash at +20 dB at rates from 48 kS/s to 2 MS/s
    for (const double rate : {48000.0, 250000.0, 2000000.0}) {
        Station s;
        s.rate = rate;
        s.bursts.push_back({Kind::Static, 1.0, 15.0, 20.0, 0.0, 3});
        all.push_back({"static crash 15 ms at +20 dB, " + rateName(rate), s, 1.6, kRange, Reads::NoBass, 20.0});
    }
    // a weak station and one 0.3 ms crash at full scale: every rate, the
    // passband tuning at both ends and between, the crash at two moments
    for (const double rate : {48000.0, 96000.0, 250000.0})
        for (const double pbt : {0.0, 1000.0, 2000.0})
            for (const double at : {1.0, 1.0123}) {
                Station s;
                s.rate = rate;
                s.carrier = 0.01;
                s.bursts.push_back({Kind::FullScale, at, 0.3, 0.0, 0.0, static_cast<uint64_t>(pbt + at * 1e4)});
                char name[96];
                std::snprintf(name, sizeof name, "weak station, full-scale crash at %.4f s, %s, PBT %.0f Hz", at,
                              rateName(rate).c_str(), pbt);
                all.push_back({name, s, 2.0, rangeAbout(-2500.0, 2500.0, pbt), Reads::LockedAgain, 50.0});
            }
    // a carrier passing 1.5 or 2.5 kHz from the station for 20 ms
    for (const double rate : {48000.0, 96000.0, 192000.0})
        for (const double off : {-2500.0, -1500.0, 1500.0, 2500.0})
            for (const double over : {14.0, 20.0}) {
                if (rate != 96000.0 && std::fabs(off) != 1500.0)
                    continue;
                Station s;
                s.rate = rate;
                s.bursts.push_back({Kind::Carrier, 1.0, 20.0, over, off});
                char name[96];
                std::snprintf(name, sizeof name, "a carrier %+.0f Hz off at +%.0f dB for 20 ms, %s", off, over,
                              rateName(rate).c_str());
                all.push_back({name, s, 2.0, kRange, Reads::LockedAgain, 50.0});
            }
    // keyed on after a second of silence, up to 1 kHz off the range's centre
    for (const double off : {-1000.0, -500.0, -200.0, 0.0, 200.0, 500.0, 1000.0})
        for (const double phase : {0.0, 135.0, 180.0}) {
            Station s;
            s.from = 1.0;
            s.offsetHz = off;
            s.phase = phase * M_PI / 180.0;
            char name[96];
            std::snprintf(name, sizeof name, "keyed on after silence %+.0f Hz off at %.0f degrees", off, phase);
            all.push_back({name, s, 2.0, kRange, Reads::KeyOn, 10.0});
        }
    // drifting, and deep in noise (carrier to noise in the 10 kHz range)
    for (const double drift : {1.0, 5.0}) {
        Station s;
        s.driftHzPerS = drift;
        all.push_back({"drifting " + std::to_string(static_cast<int>(drift)) + " Hz/s", s, 4.0, kRange, Reads::Held, 0.5});
    }
    for (const auto& [cn, snr] : {std::pair{0.0, -7.5}, std::pair{6.0, -1.0}}) {
        Station s;
        // white over the recording's band: 10 kHz of it holds 10/96 of its power
        s.noiseInRange = s.carrier * fromDb(-cn) * std::sqrt(s.rate / 10000.0);
        all.push_back({"carrier to noise " + std::to_string(static_cast<int>(cn)) + " dB", s, 3.0, kRange,
                       Reads::HeldInNoise, snr});
    }
    // a strong carrier beside the station: every offset at every level, the
    // time it stays on turning with them, and the longest at the strongest
    // where the turn left it out
    const double offsets[] = {-3000.0, -2500.0, -1500.0, -500.0, 500.0, 1500.0, 2500.0, 3000.0};
    const double levels[] = {6.0, 14.0, 20.0, 26.0};
    const double lasting[] = {20.0, 100.0, 500.0};
    const size_t strongest = std::size(levels) - 1;
    for (size_t o = 0; o < std::size(offsets); ++o)
        for (size_t l = 0; l <= std::size(levels); ++l) {
            const size_t turn = (o + std::min(l, strongest)) % std::size(lasting);
            if (l > strongest && lasting[turn] == 500.0)
                continue;
            const double over = levels[std::min(l, strongest)];
            const double ms = l > strongest ? 500.0 : lasting[turn];
            Station s;
            s.carrier = 0.03; // so the strongest carrier stays under full scale
            s.bursts.push_back({Kind::Carrier, 1.0, ms, over, offsets[o]});
            char name[96];
            std::snprintf(name, sizeof name, "a carrier %+.0f Hz off at +%.0f dB for %.0f ms", offsets[o], over, ms);
            all.push_back({name, s, 2.0, kRange, Reads::CleanAgain, 50.0});
        }
    return all;
}

// Rows that read the output's level as well as the loop: crash after crash
// leaves the gain where the station has it, and a carrier starting 5-50 ms
// into a recording plays as after a true past.
std::vector<Case> levelCases()
{
    std::vector<Case> all;
    {
        Station s;
        for (uint64_t k = 0; k < 20; ++k)
            s.bursts.push_back({Kind::Static, 0.3 + 0.48 * static_cast<double>(k) + 0.2 * uniform(99, 3 * k),
                                1.0 + 9.0 * uniform(99, 3 * k + 1), 20.0 + 10.0 * uniform(99, 3 * k + 2), 0.0, 100 + k});
        all.push_back({"20 static crashes in 10 s", s, 10.0, kRange, Reads::Unlocked, 0.05});
    }
    // keyed on 5-50 ms into a recording: the silence before it lies within
    // the mirror images' block, and a trough of the images before it may
    // start a fall's watch, or that silence last nearly a fall's whole watch
    for (const int ms : {5, 6, 8, 9, 15, 20, 50})
        for (const bool on : {false, true}) {
            Station s;
            s.from = ms / 1000.0;
            all.push_back({"keyed on " + std::to_string(ms) + " ms into a recording, AGC " + (on ? "on" : "off"), s,
                           1.0, kRange, Reads::SilentPast, 2.0, on});
        }
    return all;
}

double lastEnd(const Station& s)
{
    double end = s.from;
    for (const Burst& b : s.bursts)
        end = std::max(end, b.end());
    return end;
}

// The onset's peak over the steady one with a second more of silence before it [dB].
std::optional<double> afterSilentPast(const Case& c)
{
    Station later = c.station;
    later.from += 1.0;
    const Recording rec = writeStation("samlock-later.iq", later, c.seconds + 1.0);
    startUpAgc(c.agcOn);
    const Wav w = demodToFile(rec, c.range, "samlock-later.wav");
    if (!w.ok)
        return {};
    return onsetOverSteady(w, later.from);
}

// What a case reads; its line, and whether it holds.
bool readCase(const Case& c, const Wav& w, std::string& line)
{
    char buf[160];
    switch (c.reads) {
    case Reads::LockedAgain: {
        const double ms = lockedAfterMs(w, lastEnd(c.station));
        std::snprintf(buf, sizeof buf, "locked again %.0f ms after", ms);
        line = ms < 0 ? "unlocked to the end" : buf;
        return ms >= 0 && ms <= c.limit;
    }
    case Reads::Unlocked: {
        const double share = unlockedShare(w, 0.1);
        Demod am = c.range;
        am.mode = 0;
        const Recording rec = writeStation("samlock-am.iq", c.station, c.seconds);
        startUpAgc(c.agcOn);
        const Wav amOut = demodToFile(rec, am, "samlock-am.wav");
        if (!amOut.ok)
            return false;
        const double amShare = unlockedShare(amOut, 0.1);
        std::snprintf(buf, sizeof buf, "%.1f %% of windows unlocked (AM %.1f %%)", 100.0 * share, 100.0 * amShare);
        line = buf;
        return share <= c.limit && amShare <= c.limit;
    }
    case Reads::KeyOn: {
        const double ms = lockedAfterMs(w, c.station.from);
        const double over = onsetOverSteady(w, c.station.from);
        std::snprintf(buf, sizeof buf, "locked %.0f ms after, onset peak %+.1f dB", ms, over);
        line = ms < 0 ? "unlocked to the end" : buf;
        return ms >= 0 && ms <= c.limit && over <= 3.0;
    }
    case Reads::Held: {
        const double share = unlockedShare(w, 0.5);
        const auto [lo, hi] = toneSpreadDb(w, 0.5);
        std::snprintf(buf, sizeof buf, "%.1f %% of windows unlocked, tone %.2f dB p-p", 100.0 * share, hi - lo);
        line = buf;
        return share == 0.0 && hi - lo <= c.limit;
    }
    case Reads::HeldInNoise: {
        const double snr = measureTone(w.samples, w.rate, static_cast<size_t>(0.5 * w.rate), w.samples.size()).snrDb;
        std::snprintf(buf, sizeof buf, "tone's SNR %.2f dB", snr);
        line = buf;
        return snr >= c.limit;
    }
    case Reads::SilentPast: {
        const double over = onsetOverSteady(w, c.station.from);
        const std::optional<double> past = afterSilentPast(c);
        std::snprintf(buf, sizeof buf, "onset peak %+.1f dB, after a silent past %+.1f dB", over, past.value_or(0.0));
        line = buf;
        return past && std::fabs(over - *past) <= c.limit;
    }
    case Reads::NoBass: {
        const double first = c.station.bursts.front().at;
        const std::vector<float> low = butterworth(w.samples, w.rate, 40.0, false);
        const double over = db(peakOf(low, first, lastEnd(c.station) + 0.2, w.rate) /
                               peakOf(w.samples, first - 0.45, first - 0.05, w.rate));
        std::snprintf(buf, sizeof buf, "below 40 Hz %+.1f dB against the programme's peak", over);
        line = buf;
        return over <= -c.limit;
    }
    case Reads::CleanAgain: {
        const double end = lastEnd(c.station), first = c.station.bursts.front().at;
        const double ms = lockedAfterMs(w, end);
        const double over = db(peakOf(w.samples, end + 0.01, end + 0.06, w.rate) /
                               peakOf(w.samples, first - 0.45, first - 0.05, w.rate));
        std::snprintf(buf, sizeof buf, "locked again %.0f ms after, its peak %+.1f dB over the steady one", ms, over);
        line = ms < 0 ? "unlocked to the end" : buf;
        return ms >= 0 && ms <= c.limit && over <= 3.0;
    }
    }
    return false;
}

void runCases(const std::vector<Case>& all)
{
    for (const Case& c : all) {
        const Recording rec = writeStation("samlock.iq", c.station, c.seconds);
        startUpAgc(c.agcOn);
        const Wav w = demodToFile(rec, c.range, "samlock.wav");
        ASSERT_TRUE(w.ok) << c.name;
        std::string line;
        const bool holds = readCase(c, w, line);
        line = c.name + ": " + line;
        std::printf("%s\n", line.c_str());
        EXPECT_TRUE(holds) << line;
    }
}

TEST(SamLock, KeepsItsStationThroughStaticAndPassingCarriers)
{
    runCases(cases());
}

TEST(SamLock, AndTheLevelAroundCrashesAndAStartHolds)
{
    runCases(levelCases());
}

}
