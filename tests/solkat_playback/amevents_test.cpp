// AM and SAM through events a receiver meets, judged during the event as
// after it, on a station of 1 kHz at 50 % (its steady peak the reference):
// a burst of static or a passing carrier is blanked (no flat block, nothing
// below the audio band during or after it), and a carrier that steps (or
// fades fast enough to be taken for a step) plays its change as a brief
// pause, with nothing above the channel's band. The
// library's receiver is driven in-process as its file output drives it.
#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "amjudge/amjudge.h"

using namespace amjudge;

namespace {

constexpr double kRate = 96000.0;
constexpr int kAudio = LibraryReceiver::kAudioRate;

// The audio sample at `s` seconds.
size_t at(double s)
{
    return static_cast<size_t>(s * kAudio);
}

using Baseband = std::function<std::complex<double>(double t)>; // about the carrier, t from the body's start

double cosine(double hz, double t)
{
    return std::cos(2 * M_PI * hz * t);
}

std::complex<double> station(double t)
{
    return 0.1 * (1.0 + 0.5 * cosine(1000, t));
}

// Band noise from 20 tones 2 kHz either side of the carrier, `db` over the
// carrier, during [at, at + ms).
Baseband burst(double at, double ms, double db, int seed)
{
    return [=](double t) -> std::complex<double> {
        if (t < at || t >= at + ms / 1000.0)
            return {};
        std::complex<double> s;
        for (int k = 0; k < 20; ++k)
            s += std::polar(1.0, 2 * M_PI * ((k * 397 + seed * 31) % 4000 - 2000.0) * t + k * 1.7 + seed);
        return s * 0.1 * std::pow(10.0, db / 20.0) / std::sqrt(20.0);
    };
}

// The program's start-up AGC, or with the hang and a decay of `decayMs`.
solkat::AgcParams agcOf(bool hang = false, double decayMs = 100.0)
{
    solkat::AgcParams agc;
    agc.on = true;
    agc.hang = hang;
    agc.thresholdDbm = -100.0;
    agc.manualDb = 20.0;
    agc.slopeDb = 5.0;
    agc.decayMs = decayMs;
    return agc;
}

// The audio of `b` over noise at -70 dBFS, the second before the body
// dropped, over a range of +-halfWidth.
std::vector<float> play(const Baseband& b, bool sam, double seconds = 2.0, double halfWidth = 5000.0,
                        const solkat::AgcParams& agc = agcOf())
{
    LibraryReceiver receiver(kRate, kCarrierHz, sam, agc, halfWidth);
    std::mt19937_64 rng(99);
    std::normal_distribution<double> normal;
    auto gauss = [&] { return normal(rng); };
    const double sigma = std::pow(10.0, -70.0 / 20.0) / std::sqrt(2.0);
    const auto n = static_cast<size_t>((seconds + 1.0) * kRate);
    std::vector<std::complex<float>> x(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate - 1.0;
        const std::complex<double> v = b(t) * std::polar(1.0, 2 * M_PI * kCarrierHz * static_cast<double>(i) / kRate);
        x[i] = std::complex<float>(v + std::complex<double>(gauss() * sigma, gauss() * sigma));
    }
    receiver.push(x.data(), n);
    std::vector<float> y = receiver.audio();
    y.erase(y.begin(), y.begin() + std::min<size_t>(y.size(), kAudio));
    return y;
}

enum class Band { Below40, Below200, Above5k5, Peak };

struct EventCase {
    std::string name;
    Baseband baseband;
    Band band;
    double from, to; // the judged stretch [s of the body]
    double limitDb;  // against the station's steady peak
};

std::vector<EventCase> eventCases()
{
    std::vector<EventCase> cases;
    const Baseband passing = [](double t) {
        return station(t) + (t >= 1.0 && t < 1.02 ? std::polar(1.0, 2 * M_PI * 1500.0 * t) : 0.0);
    };
    cases.push_back({"a carrier +20 dB 1.5 kHz above for 20 ms: peak", passing, Band::Peak, 0.99, 1.3, 3.0});
    cases.push_back({"a carrier +20 dB 1.5 kHz above for 20 ms: below 40 Hz", passing, Band::Below40, 0.99, 1.3, -20.0});
    for (const int ms : {20, 35})
        cases.push_back({"the whole signal +20 dB for " + std::to_string(ms) + " ms: below 40 Hz",
                         [=](double t) { return station(t) * (t >= 1.0 && t < 1.0 + ms / 1000.0 ? 10.0 : 1.0); },
                         Band::Below40, 0.99, 1.3, -20.0});
    for (const int ms : {15, 25}) {
        const Baseband b = burst(1.0, ms, 20.0, ms);
        cases.push_back({"a burst of " + std::to_string(ms) + " ms at +20 dB: below 40 Hz",
                         [=](double t) { return station(t) + b(t); }, Band::Below40, 0.99, 1.3, -20.0});
    }
    for (const int ms : {60, 100}) {
        const Baseband b = burst(1.0, ms, 20.0, ms);
        const double end = 1.0 + ms / 1000.0;
        cases.push_back({"a burst of " + std::to_string(ms) + " ms at +20 dB: below 200 Hz after",
                         [=](double t) { return station(t) + b(t); }, Band::Below200, end + 0.01, end + 0.2, -20.0});
    }
    for (const double step : {0.5, 0.25, 0.1, 3.16, 10.0})
        cases.push_back({"a step to " + std::to_string(static_cast<int>(std::lround(20.0 * std::log10(step)))) +
                             " dB: above 5.5 kHz",
                         [=](double t) { return station(t) * (t < 1.0 ? 1.0 : step); }, Band::Above5k5, 0.9, 1.5, -30.0});
    // a step up under modulation so deep that the new carrier keeps under
    // twice the old crests most of the time: taken for a step, not a burst
    cases.push_back({"a step to +10 dB under 100 Hz bass at 50 % and a tone at 30 %: below 40 Hz",
                     [](double t) {
                         return 0.1 * (t < 1.0 ? 0.316 : 1.0) * (1.0 + 0.5 * cosine(100, t) + 0.3 * cosine(1000, t));
                     },
                     Band::Below40, 0.9, 1.5, -20.0});
    // a step down under bass so deep that no 10 ms of the envelope has an even mean: found with the bass taken
    // out of the mean, not followed as a fade (the carrier taken off lagged it, and the cut rang)
    cases.push_back({"a step to -6 dB under 60 Hz bass at 50 % and a tone at 20 %: below 40 Hz",
                     [](double t) {
                         return 0.1 * (t < 1.0 ? 1.0 : 0.5) * (1.0 - 0.5 * cosine(60, t) + 0.2 * cosine(1000, t));
                     },
                     Band::Below40, 0.9, 1.5, -20.0});
    // a fade deep and fast enough to be taken for a step down at each trough
    cases.push_back({"a flat fade of 19 dB at 2.9 Hz under a tone and bass: above 5.5 kHz",
                     [](double t) {
                         const double fade = std::pow(10.0, -19.0 / 20.0 * (1.0 - cosine(2.87, t)) / 2.0);
                         return 0.1 * fade * (1.0 + 0.225 * cosine(1691, t) + 0.275 * cosine(114, t));
                     },
                     Band::Above5k5, 0.5, 2.0, -30.0});
    // the same modulated to 84 %: its bass troughs start watches of their
    // own, through which the carrier taken off follows the level
    cases.push_back({"a flat fade of 19 dB at 2.9 Hz under a tone and bass at 84 %: above 5.5 kHz",
                     [](double t) {
                         const double fade = std::pow(10.0, -19.0 / 20.0 * (1.0 - cosine(2.87, t)) / 2.0);
                         return 0.1 * fade * (1.0 + 0.378 * cosine(1691, t) + 0.462 * cosine(114, t));
                     },
                     Band::Above5k5, 0.5, 2.0, -30.0});
    // a fade falling at up to 140 dB/s: the level, which stands for the
    // carrier its delay back, lies 8 dB above the carrier there, and no
    // trough of the modulation is a step down from it; bass of 1.43 cycles
    // in 10 ms leaves the envelope's mean even over each 10 ms and stepping
    // between them, which is no level step either
    cases.push_back({"a flat fade of 30 dB at 1.5 Hz under a tone and bass: below 40 Hz",
                     [](double t) {
                         const double fade = std::pow(10.0, -29.7 / 20.0 * (1.0 - cosine(1.53, t)) / 2.0);
                         return 0.1 * fade * (1.0 + 0.21 * cosine(2763, t) + 0.31 * cosine(143, t));
                     },
                     Band::Below40, 0.5, 2.0, -20.0});
    return cases;
}

double judge(const EventCase& c, const std::vector<float>& y, double steady)
{
    switch (c.band) {
    case Band::Below40:
        return dbOf(peakOf(Butterworth(10, 35.0, kAudio, false).filtered(y, at(0.25)), at(c.from), at(c.to)) / steady);
    case Band::Below200:
        return dbOf(peakOf(Butterworth(10, 200.0, kAudio, false).filtered(y, at(0.25)), at(c.from), at(c.to)) / steady);
    case Band::Above5k5:
        return dbOf(peakOf(Butterworth(8, 6000.0, kAudio, true).filtered(y, at(0.25)), at(c.from), at(c.to)) / steady);
    case Band::Peak:
        return dbOf(peakOf(y, at(c.from), at(c.to)) / steady);
    }
    return 0.0;
}

TEST(AmEvents, BurstsAndPassingCarriersAreBlankedAndStepsPlayWithoutAClick)
{
    for (const bool sam : {false, true}) {
        const std::vector<float> steady = play(station, sam);
        const double peak = peakOf(steady, kAudio / 2, steady.size());
        ASSERT_GT(peak, 0.0);
        for (const EventCase& c : eventCases()) {
            const double figure = judge(c, play(c.baseband, sam), peak);
            std::printf("%s, %s: %+.1f dB (limit %+.1f)\n", c.name.c_str(), sam ? "SAM" : "AM", figure, c.limitDb);
            EXPECT_LE(figure, c.limitDb) << c.name << (sam ? ", SAM" : ", AM");
        }
    }
}

// Static over the whole channel (white noise, `db` over the carrier within
// +-5 kHz) during [at, at + ms), the same at every call.
Baseband crash(double at, double ms, double db)
{
    auto noise = std::make_shared<std::vector<std::complex<double>>>();
    std::mt19937_64 rng(7);
    std::normal_distribution<double> normal;
    // the channel holds 10 kHz of the recording's 96: the rest is filtered off
    const double sigma = 0.1 * std::pow(10.0, db / 20.0) * std::sqrt(kRate / 10000.0 / 2.0);
    for (auto n = static_cast<size_t>(ms / 1000.0 * kRate); n > 0; --n)
        noise->push_back({normal(rng) * sigma, normal(rng) * sigma});
    return [=](double t) -> std::complex<double> {
        const auto k = static_cast<int64_t>(std::floor((t - at) * kRate));
        return k >= 0 && k < static_cast<int64_t>(noise->size()) ? (*noise)[static_cast<size_t>(k)] : 0.0;
    };
}

// The 1 kHz tone's level over [from, to) [dB]: its least-squares fit, so
// that noise and the rest of the programme leave it alone.
double toneDb(const std::vector<float>& y, double from, double to)
{
    return dbOf(std::sqrt(wavtone::fitSine(y, at(from), at(to) - at(from), 1000.0 / kAudio).power()));
}

// A crash of static as long as a step's watch and longer is no stronger
// carrier: its phase goes anywhere from one moment to the next. It is
// blanked while it lasts, and the gain does not duck for it: with the hang
// and a slow decay the station after it plays at its level at once (taken
// for a step up, the station played some 20 dB down for a second after it).
// A station stepping up under modulation as deep as it goes still steps.
TEST(AmEvents, ALongCrashOfStaticIsBlankedAndAFullyModulatedStepIsAStep)
{
    const solkat::AgcParams hang = agcOf(true, 1000.0);
    for (const bool sam : {false, true}) {
        const std::vector<float> steady = play(station, sam, 2.0, 5000.0, hang);
        const double peak = peakOf(steady, kAudio / 2, steady.size()), level = toneDb(steady, 1.2, 1.5);
        for (const double ms : {60.0, 100.0})
            for (const double db : {14.0, 30.0}) {
                const Baseband noise = crash(1.0, ms, db);
                const std::vector<float> y =
                    play([&](double t) { return station(t) + noise(t); }, sam, 2.0, 5000.0, hang);
                const double end = 1.0 + ms / 1000.0;
                const double during = dbOf(peakOf(y, at(0.99), at(end + 0.01)) / peak);
                const double after = toneDb(y, end + 0.05, end + 0.35) - level;
                std::printf("%s, a crash of %.0f ms at %+.0f dB, the hang and decay 1000: peak during it %+.1f dB, the "
                            "station 50-350 ms after it %+.2f dB\n",
                            sam ? "SAM" : "AM", ms, db, during, after);
                EXPECT_LE(during, 3.0) << ms << " ms at " << db << " dB";
                EXPECT_NEAR(after, 0.0, 1.0) << ms << " ms at " << db << " dB";
            }
        // 100 % at 1 and 3 kHz and 90 % under bass: a step of 10 dB plays
        // at the new level from 50 ms after it
        for (const auto& [hz, depth, bass] :
             std::vector<std::tuple<double, double, double>>{{1000, 1.0, 0.0}, {3000, 1.0, 0.0}, {1000, 0.4, 0.5}}) {
            const Baseband b = [=](double t) {
                return 0.1 * (t < 1.0 ? 0.316 : 1.0) * (1.0 + depth * cosine(hz, t) + bass * cosine(100, t));
            };
            const std::vector<float> y = play(b, sam, 2.0, 5000.0, agcOf());
            const double before = dbOf(peakOf(y, at(0.6), at(0.95))), stepped = dbOf(peakOf(y, at(1.05), at(1.3)));
            const double settled = dbOf(peakOf(y, at(1.5), at(1.9)));
            std::printf("%s, a step of +10 dB at %.0f Hz, %.0f %% (bass %.0f %%): 50-300 ms after it %+.2f dB from "
                        "where it settles (before it %+.2f dB)\n",
                        sam ? "SAM" : "AM", hz, 100 * depth, 100 * bass, stepped - settled, before - settled);
            EXPECT_NEAR(stepped, settled, 1.0) << hz << " Hz at " << depth;
        }
    }
}

// A narrow channel's filter crosses over at a step as much slower as it is
// narrower: the step's pause keeps what it plays within the channel.
TEST(AmEvents, StepsThroughANarrowChannelKeepWithinIt)
{
    const auto station500 = [](double t) { return std::complex<double>(0.1 * (1.0 + 0.5 * cosine(500, t))); };
    for (const double halfWidth : {2000.0, 1500.0})
        for (const bool sam : {false, true}) {
            const std::vector<float> steady = play(station500, sam, 2.0, halfWidth);
            const double peak = peakOf(steady, kAudio / 2, steady.size());
            ASSERT_GT(peak, 0.0);
            for (const double step : {0.5, 0.1, 10.0}) {
                const std::vector<float> y =
                    play([=](double t) { return station500(t) * (t < 1.0 ? 1.0 : step); }, sam, 2.0, halfWidth);
                const double above = dbOf(
                    peakOf(Butterworth(8, 1.1 * halfWidth, kAudio, true).filtered(y, at(0.25)), at(0.9), at(1.5)) / peak);
                std::printf("+-%.0f Hz, %s, a step to %+.0f dB: above %.0f Hz %+.1f dB\n", halfWidth, sam ? "SAM" : "AM",
                            20.0 * std::log10(step), 1.1 * halfWidth, above);
                EXPECT_LE(above, -30.0) << halfWidth << " Hz, step " << step << (sam ? ", SAM" : ", AM");
            }
        }
}

// A speech-like programme: band noise of 30 tones 300-3000 Hz at 34 % rms,
// whose peaks pass 100 % now and then, as speech's do.
std::complex<double> speech(double t)
{
    double m = 0.0;
    for (int k = 0; k < 30; ++k)
        m += std::cos(2 * M_PI * (300.0 + 2700.0 * ((k * 0.618034) - std::floor(k * 0.618034))) * t + k * 2.1);
    return 0.1 * (1.0 + 0.34 * std::sqrt(2.0 / 30.0) * m);
}

// A burst a few milliseconds long is blanked for about as long as it lasts
// and the channel filter rings: the programme after it plays on, though
// its own peaks pass the carrier by more than the carrier within the watch
// the burst started (a blank drawn out to the last of them left up to
// 40 ms of the programme out).
TEST(AmEvents, AShortBurstUnderSpeechLeavesAGapAsShortAsItself)
{
    const std::vector<float> y0 = play(speech, false);
    const double peak = peakOf(y0, kAudio / 2, y0.size());
    for (const double when : {0.9, 1.0, 1.1, 1.2, 1.3}) {
        const Baseband b = burst(when, 2.0, 30.0, static_cast<int>(when * 10));
        const std::vector<float> y = play([&](double t) { return speech(t) + b(t); }, false);
        std::vector<float> diff(y.size());
        for (size_t i = 0; i < y.size(); ++i)
            diff[i] = y[i] - y0[i];
        const double after = dbOf(peakOf(diff, at(when + 0.010), at(when + 0.060)) / peak);
        std::printf("a 2 ms burst at %.1f s: the programme 10-60 ms after it differs by %+.1f dB\n", when, after);
        EXPECT_LE(after, -20.0) << "at " << when;
    }
}

// A narrow channel's filter spreads a burst over longer before and after
// it: the blank takes in all of that, at every width. Judged on the carrier
// alone, the burst's own samples left out, against the peak a programme at
// 50 % gives over the same range.
TEST(AmEvents, ABurstsSpreadThroughANarrowChannelIsBlanked)
{
    const Baseband carrier = [](double) { return std::complex<double>(0.1); };
    const Baseband b = burst(1.0, 20.0, 20.0, 5);
    const Baseband burstOnCarrier = [=](double t) { return carrier(t) + b(t); };
    for (const double halfWidth : {5000.0, 2000.0, 1500.0})
        for (const bool sam : {false, true}) {
            const std::vector<float> steady = play(station, sam, 2.0, halfWidth);
            const double peak = peakOf(steady, kAudio / 2, steady.size());
            ASSERT_GT(peak, 0.0);
            const std::vector<float> quiet = play(carrier, sam, 2.0, halfWidth);
            const std::vector<float> y = play(burstOnCarrier, sam, 2.0, halfWidth);
            double before = 0.0, after = 0.0;
            for (size_t i = at(0.98); i < at(1.0); ++i)
                before = std::max(before, std::fabs(static_cast<double>(y[i]) - quiet[i]));
            for (size_t i = at(1.02); i < at(1.06); ++i)
                after = std::max(after, std::fabs(static_cast<double>(y[i]) - quiet[i]));
            std::printf("+-%.0f Hz, %s: before the burst %+.1f dB, after it %+.1f dB\n", halfWidth, sam ? "SAM" : "AM",
                        dbOf(before / peak), dbOf(after / peak));
            EXPECT_LE(dbOf(before / peak), -40.0) << halfWidth << (sam ? " Hz, SAM" : " Hz, AM");
            EXPECT_LE(dbOf(after / peak), -40.0) << halfWidth << (sam ? " Hz, SAM" : " Hz, AM");
        }
}

// Over a channel narrower still, a rise starts its fade before the watch
// has told a burst from a step: by then the blank about it would begin too
// soon for a fade to reach it. And the filter spreads a burst's rise so that
// crests following at their +-5 kHz pace would keep up with it. Whatever the
// rise turns out to be, the audio fades out smoothly (no sample jumps
// further than the programme's own do) and nothing plays above the channel.
TEST(AmEvents, ARiseThroughAVeryNarrowChannelFadesOutSmoothly)
{
    const auto station250 = [](double t) { return std::complex<double>(0.1 * (1.0 + 0.5 * cosine(250, t))); };
    struct Rise {
        std::string name;
        Baseband baseband;
    };
    // bursts of band noise drawn several ways: through so narrow a channel
    // some rise as slowly as the filter lets them
    std::vector<Rise> rises;
    for (const int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        const Baseband b20 = burst(1.0, 20.0, 20.0, seed), b5 = burst(1.0, 5.0, 30.0, seed);
        rises.push_back({"a burst of 20 ms at +20 dB, draw " + std::to_string(seed),
                         [=](double t) { return station250(t) + b20(t); }});
        rises.push_back({"a burst of 5 ms at +30 dB, draw " + std::to_string(seed),
                         [=](double t) { return station250(t) + b5(t); }});
    }
    rises.push_back({"a step to +20 dB", [=](double t) { return station250(t) * (t < 1.0 ? 1.0 : 10.0); }});
    // trains of bursts, each rise's blank still to go out as the next rise
    // comes in
    for (const double apartMs : {50.0, 100.0}) {
        std::vector<Baseband> train;
        for (int k = 0; k < 8; ++k)
            train.push_back(burst(1.0 + k * apartMs / 1000.0, 5.0, 20.0, 10 + k));
        rises.push_back({"a train of bursts of 5 ms at +20 dB " + std::to_string(static_cast<int>(apartMs)) + " ms apart",
                         [=](double t) {
                             std::complex<double> v = station250(t);
                             for (const Baseband& b : train)
                                 v += b(t);
                             return v;
                         }});
    }
    const auto largestJump = [](const std::vector<float>& y, size_t from, size_t to) {
        double most = 0.0;
        for (size_t i = from + 1; i < to && i < y.size(); ++i)
            most = std::max(most, std::fabs(static_cast<double>(y[i]) - y[i - 1]));
        return most;
    };
    for (const double halfWidth : {1000.0, 500.0})
        for (const bool sam : {false, true}) {
            const std::vector<float> steady = play(station250, sam, 2.0, halfWidth);
            const double peak = peakOf(steady, kAudio / 2, steady.size());
            const double ownJump = largestJump(steady, at(0.5), at(1.8));
            ASSERT_GT(peak, 0.0);
            for (const Rise& r : rises) {
                const std::vector<float> y = play(r.baseband, sam, 2.0, halfWidth);
                const double above = dbOf(
                    peakOf(Butterworth(8, 1.2 * halfWidth, kAudio, true).filtered(y, at(0.25)), at(0.9), at(1.5)) / peak);
                const double jump = largestJump(y, at(0.9), at(1.5)) / ownJump;
                std::printf("+-%.0f Hz, %s, %s: above %.0f Hz %+.1f dB, largest jump %.2f of the programme's\n",
                            halfWidth, sam ? "SAM" : "AM", r.name.c_str(), 1.2 * halfWidth, above, jump);
                EXPECT_LE(above, -30.0) << halfWidth << " Hz, " << r.name << (sam ? ", SAM" : ", AM");
                EXPECT_LE(jump, 1.5) << halfWidth << " Hz, " << r.name << (sam ? ", SAM" : ", AM");
            }
        }
}

// A station that drops out and comes back plays again from its return: the
// pause about the step up (and the hiss before it, blanked with the rise
// while it is watched) ends within the channel's crossing, not when the
// rise has counted. Judged by the level over 5 ms windows from 10 ms after
// the return, against the station without the dropout.
TEST(AmEvents, AStationComingBackPlaysFromItsReturn)
{
    for (const bool sam : {false, true}) {
        const std::vector<float> steady = play(station, sam);
        for (const double ms : {30.0, 60.0, 100.0, 250.0}) {
            const double end = 1.0 + ms / 1000.0;
            const std::vector<float> y =
                play([=](double t) { return t >= 1.0 && t < end ? std::complex<double>() : station(t); }, sam);
            double lowest = 0.0;
            for (int k = 2; k < 12; ++k) {
                const auto from = static_cast<size_t>((end + 0.005 * k) * kAudio), to = from + kAudio / 200;
                double power = 0.0, steadyPower = 0.0;
                for (size_t i = from; i < to; ++i) {
                    power += static_cast<double>(y[i]) * y[i];
                    steadyPower += static_cast<double>(steady[i]) * steady[i];
                }
                lowest = std::min(lowest, 10.0 * std::log10(std::max(power, 1e-30) / steadyPower));
            }
            std::printf("%s, a dropout of %.0f ms: the 5 ms after the return played lowest at %+.1f dB\n",
                        sam ? "SAM" : "AM", ms, lowest);
            EXPECT_GE(lowest, -1.0) << ms << " ms" << (sam ? ", SAM" : ", AM");
        }
    }
}

// A station heard from the recording's first sample, or keyed on after
// silence, plays at its level over every width: the crests that a rise is
// judged against take the programme in as the level starts, however slowly
// a narrow channel lets them follow a rise later.
TEST(AmEvents, AStationPlaysFromTheStartOverEveryWidth)
{
    const auto station500 = [](double t) { return std::complex<double>(0.1 * (1.0 + 0.5 * cosine(500, t))); };
    const auto keyedOn = [=](double t) { return t < 0.5 ? std::complex<double>() : station500(t); };
    for (const double halfWidth : {5000.0, 3000.0, 2000.0, 1000.0, 750.0, 500.0})
        for (const bool sam : {false, true})
            for (const bool keyed : {false, true}) {
                const std::vector<float> y =
                    keyed ? play(keyedOn, sam, 2.0, halfWidth) : play(station500, sam, 2.0, halfWidth);
                double power = 0.0;
                for (size_t i = at(1.0); i < at(1.5); ++i)
                    power += static_cast<double>(y[i]) * y[i];
                // the AGC's start-up sets a 50 % tone's rms well above -20 dBFS
                const double rmsDb = 10.0 * std::log10(std::max(power / (at(1.5) - at(1.0)), 1e-30));
                std::printf("+-%.0f Hz, %s, %s: %+.1f dBFS rms\n", halfWidth, sam ? "SAM" : "AM",
                            keyed ? "keyed on after 0.5 s of silence" : "from the first sample", rmsDb);
                EXPECT_GT(rmsDb, -20.0) << halfWidth << " Hz" << (sam ? ", SAM" : ", AM")
                                        << (keyed ? ", keyed on" : "");
            }
}

}
