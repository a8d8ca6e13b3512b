#pragma once
// The judge of AM and SAM audio: a member of the family played through the
// library and through the plain reference, each with and without its event,
// and the properties measured on each receiver's own two outputs, from 0.5 s
// into the body to its end. Levels are dB against the receiver's steady
// peak (its peak without the event).
//
// Below 40 Hz and above 5.5 kHz are measured as the sample peak after a
// steep Butterworth filter run over the whole output from 0.25 s (10th order
// low-pass at 35 Hz: 47 dB down at the lowest bass, 60 Hz; 8th order
// high-pass at 6 kHz: 48 dB down at 3 kHz), not on windowed spectra, whose
// 20-40 Hz resolution on 25-50 ms would smear the bass into the band below.
//
// SAM's lock is judged by coherence with the output without the event: over
// 20 ms windows (5 ms apart) from 50 ms to 300 ms after each event's end,
// 10 log(1 - coherence), the part of the output that is not the programme,
// must stay at or below -10 dB; coherence ignores the gain, so an AGC still
// recovering does not count as unlocked while a slipping carrier loop does.
// Windows that reach into a burst's span (as judged above 5.5 kHz) are
// left out: in a train the next burst may fall within 300 ms, and what plays
// there is the blank or the burst, not a sign of the loop's lock.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "amjudge/amfamily.h"
#include "amjudge/butterworth.h"
#include "amjudge/libraryreceiver.h"
#include "amjudge/referencereceiver.h"
#include "amjudge/stationsignal.h"
#include "wavtone/tonemeasure.h"

namespace amjudge {

enum Property { Low, High, Peak, BurstPeak, Early, Lock, H2, H2Window, Thd, kPropertyCount };

struct PropertyInfo {
    const char* name;
    double limitDb; // a figure above it fails
};
inline constexpr PropertyInfo kProperties[kPropertyCount] = {
    {"low (<40 Hz, dB re peak)", -20.0},
    {"high (>5.5 kHz, dB re peak)", -30.0},
    {"peak (dB re steady peak)", 3.0},
    {"burst peak (dB re full mod.)", 0.0},
    {"early (dB re peak)", -20.0},
    {"SAM lock (dB not coherent)", -10.0},
    {"SAM H2 (dBc)", -10.0},
    {"SAM H2 100 ms (dBc)", -6.0},
    {"SAM THD (dB, 5 % = -26)", -26.0206},
};
// The library may be this much worse than the reference where the reference
// comes within 10 dB of the limit, or beyond it.
inline constexpr double kReferenceMarginDb = 3.0;

// A burst's own span, as a receiver plays it: its sound starts up to half
// a channel filter's length before its first sample (a linear-phase filter
// of +-5 kHz with an 800 Hz transition is some 5.5 ms long) and rings, and
// the blank ends, within 5 ms after its last.
inline constexpr double kBurstLeadSeconds = 0.003;
inline constexpr double kBurstTailSeconds = 0.005;

// NaN where a property does not apply to the member.
using Figures = std::array<double, kPropertyCount>;

struct Verdict {
    Figures library, reference;
};

inline bool judged(double f)
{
    return !std::isnan(f);
}
inline bool fails(Property p, double f)
{
    return judged(f) && f > kProperties[p].limitDb;
}
// How much worse the library is than the reference allows [dB]; > kReferenceMarginDb fails.
inline double worseBy(Property p, const Verdict& v)
{
    return v.library[p] - std::max(v.reference[p], kProperties[p].limitDb - 10.0);
}

inline double dbOf(double ratio)
{
    return 20.0 * std::log10(std::max(ratio, 1e-12));
}

struct Output {
    std::vector<float> y, y0; // with and without the event, time 0 the body's start
    double rate = 0.0;
};

// Sample peak of |x| over [from, to), leaving out the samples inside `skip`.
inline double peakOf(const std::vector<float>& x, size_t from, size_t to, const std::vector<std::pair<size_t, size_t>>& skip = {})
{
    double p = 0.0;
    for (size_t i = from; i < std::min(to, x.size()); ++i) {
        bool out = false;
        for (const auto& s : skip)
            out = out || (i >= s.first && i < s.second);
        if (!out)
            p = std::max(p, static_cast<double>(std::fabs(x[i])));
    }
    return p;
}

// The worst 10 log(1 - coherence) of y against y0 over 20 ms windows in
// [from, to), leaving out those that reach into a span of `skip` (a burst's:
// what plays there is the blank or the burst, not the station's programme).
inline double incoherenceDb(const Output& o, double from, double to,
                            const std::vector<std::pair<size_t, size_t>>& skip = {})
{
    const auto win = static_cast<size_t>(0.020 * o.rate), hop = static_cast<size_t>(0.005 * o.rate);
    double worst = -120.0;
    for (auto i = static_cast<size_t>(from * o.rate); i + win <= static_cast<size_t>(to * o.rate); i += hop) {
        if (std::any_of(skip.begin(), skip.end(), [&](const auto& s) { return i < s.second && i + win > s.first; }))
            continue;
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (size_t k = i; k < i + win && k < o.y.size() && k < o.y0.size(); ++k) {
            xy += static_cast<double>(o.y[k]) * o.y0[k];
            xx += static_cast<double>(o.y[k]) * o.y[k];
            yy += static_cast<double>(o.y0[k]) * o.y0[k];
        }
        const double coherence = xx > 0.0 && yy > 0.0 ? xy * xy / (xx * yy) : 0.0;
        worst = std::max(worst, 10.0 * std::log10(std::max(1.0 - coherence, 1e-12)));
    }
    return worst;
}

// Power of the tone's k-th harmonic over x[from, from + n).
inline double harmonicPower(const std::vector<float>& x, size_t from, size_t n, double hz, double rate, int k)
{
    return wavtone::fitSine(x, from, n, k * hz / rate).power();
}

// The times the event ends [s of the body], where SAM must be locked again.
inline std::vector<double> eventEnds(const Member& m)
{
    std::vector<double> ends;
    for (const Span& s : m.bursts)
        ends.push_back(s.to);
    if (m.event == Event::Step)
        ends.push_back(m.at);
    if (m.event == Event::Swell || m.event == Event::Interferer || m.event == Event::Dropout)
        ends.push_back(m.at + m.length);
    return ends;
}

// With the AGC off, what raises the level plays louder by design: its peak is not judged.
inline bool peakJudged(const Member& m)
{
    if (m.agc != AgcSetting::Off)
        return true;
    return (m.event == Event::Step && m.db < 0) || m.event == Event::Dropout || m.event == Event::Ending;
}

inline void measureTone(const Member& m, const Output& o, size_t from, size_t end, Figures& f)
{
    const bool selective = m.event == Event::TwoPath || m.event == Event::ThreePath;
    if (!m.sam || !selective || m.programme != Programme::Tone)
        return;
    const double hz = m.tones[0].hz;
    const double p1 = harmonicPower(o.y, from, end - from, hz, o.rate, 1);
    double rest = 0.0;
    for (int k = 2; k <= 5; ++k)
        rest += harmonicPower(o.y, from, end - from, hz, o.rate, k);
    f[Thd] = 10.0 * std::log10(std::max(rest / p1, 1e-12));
    if (m.fadeHz < 1.0)
        return;
    f[H2] = 10.0 * std::log10(std::max(harmonicPower(o.y, from, end - from, hz, o.rate, 2) / p1, 1e-12));
    const auto win = static_cast<size_t>(0.1 * o.rate);
    f[H2Window] = -120.0;
    for (size_t i = from; i + win <= end; i += win / 2) {
        const double w1 = harmonicPower(o.y, i, win, hz, o.rate, 1), w2 = harmonicPower(o.y, i, win, hz, o.rate, 2);
        f[H2Window] = std::max(f[H2Window], 10.0 * std::log10(std::max(w2 / std::max(w1, 1e-30), 1e-12)));
    }
}

inline Figures measure(const Member& m, const Output& o, double modulationPeak)
{
    Figures f;
    f.fill(std::numeric_limits<double>::quiet_NaN());
    const auto at = [&](double s) { return static_cast<size_t>(std::max(0.0, s) * o.rate); };
    const size_t from = at(0.5), end = std::min({o.y.size(), o.y0.size(), at(m.seconds)});
    if (end <= from + at(0.1))
        return f;
    const double steady = std::max(peakOf(o.y0, from, end), 1e-9);
    std::vector<std::pair<size_t, size_t>> inBursts;
    for (const Span& s : m.bursts)
        inBursts.push_back({at(s.from - kBurstLeadSeconds), at(s.to + kBurstTailSeconds)});
    const size_t lowEnd = m.event == Event::Ending ? std::min(end, at(m.at + 0.2)) : end;
    f[Low] = dbOf(peakOf(Butterworth(10, 35.0, o.rate, false).filtered(o.y, at(0.25)), from, lowEnd) / steady);
    f[High] = dbOf(peakOf(Butterworth(8, 6000.0, o.rate, true).filtered(o.y, at(0.25)), from, end, inBursts) / steady);
    if (peakJudged(m))
        f[Peak] = dbOf(peakOf(o.y, from, end, inBursts) / steady);
    double inside = 0.0;
    for (const auto& s : inBursts)
        inside = std::max(inside, peakOf(o.y, s.first, s.second));
    if (!m.bursts.empty())
        f[BurstPeak] = dbOf(inside / (steady / std::max(modulationPeak, 0.05)));
    if (!isFading(m.event)) {
        std::vector<float> diff(end);
        for (size_t i = 0; i < end; ++i)
            diff[i] = o.y[i] - o.y0[i];
        f[Early] = dbOf(peakOf(diff, from, std::min(end, at(m.at - 0.012))) / steady);
    }
    if (m.sam && !eventEnds(m).empty()) {
        f[Lock] = -120.0;
        for (const double e : eventEnds(m))
            f[Lock] = std::max(f[Lock], incoherenceDb(o, e + 0.05, std::min(e + 0.3, m.seconds), inBursts));
    }
    measureTone(m, o, from, end, f);
    return f;
}

// Plays both versions of the member through both receivers.
inline Verdict judgeMember(const Member& m)
{
    Output lib, ref;
    double modulationPeak = 1.0;
    const solkat::AgcParams agc = agcParamsFor(m.agc);
    for (const bool withEvent : {true, false}) {
        StationSignal station(m, withEvent);
        modulationPeak = station.modulationPeak();
        LibraryReceiver l(m.rate, kCarrierHz, m.sam, agc);
        ReferenceReceiver r(m.rate, kCarrierHz, m.sam, agc);
        std::vector<std::complex<float>> block(1 << 15);
        for (size_t n; (n = station.fill(block.data(), block.size())) > 0;) {
            l.push(block.data(), n);
            r.push(block.data(), n);
        }
        const auto body = [](std::vector<float> a, double rate) {
            a.erase(a.begin(), a.begin() + std::min(a.size(), static_cast<size_t>(kLeadSeconds * rate)));
            return a;
        };
        (withEvent ? lib.y : lib.y0) = body(l.audio(), LibraryReceiver::kAudioRate);
        (withEvent ? ref.y : ref.y0) = body(r.audio(), r.rate());
        lib.rate = LibraryReceiver::kAudioRate;
        ref.rate = r.rate();
    }
    return {measure(m, lib, modulationPeak), measure(m, ref, modulationPeak)};
}

}
