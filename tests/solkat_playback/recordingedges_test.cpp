// At a recording's first and last samples the filters run on mirror images
// of the samples beside them; nothing that is not in the marked range is
// heard there. A quiet channel (an FM carrier off the range's centre, or a
// strong station outside the range and nothing in it) stays silent in its
// first and last 50 ms, and a strong station outside the range leaves a
// weak signal's first and last milliseconds at the level of the rest, with
// the AGC off and on: every mode, at 48 kS/s and 2 MS/s. Files written from
// the recording's start to its end, through the entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "dsp/demodtuning.h"
#include "playback/testhooks.h"
#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 7000000.0;
constexpr double kTone = 1000.0;
constexpr double kMarkHz = 9000.0; // where the ranges lie, from the recording's centre
constexpr double kStrong = 0.7;    // a station outside the range, -3 dBFS
constexpr double kWeak = 0.01;     // the signal in the range, -40 dBFS
constexpr double kNoise = 0.002;   // white noise, rms of each of I and Q

double db(double ratio)
{
    return 20.0 * std::log10(std::max(ratio, 1e-12));
}

double peak(const std::vector<float>& x, size_t from, size_t to)
{
    float p = 0.0f;
    for (size_t i = from; i < to; ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

Demod rangeOf(int64_t modeIndex, double lowHz, double highHz)
{
    const dsp::DemodTuning d = dsp::demodTuningFor(modeIndex, (kCentreHz + lowHz) / 1000.0,
                                                   (kCentreHz + highHz) / 1000.0, 0, kTone);
    return {d.lowKHz, d.highKHz, d.pbtKHz, d.mode, kCentreHz};
}

std::string rateName(double rate)
{
    return rate >= 1e6 ? std::to_string(std::lround(rate / 1e6)) + "M" : std::to_string(std::lround(rate / 1e3)) + "k";
}

// Seconds of a recording: short at 2 MS/s, where the test runs under ASan.
double secondsAt(double rate)
{
    return rate > 1e6 ? 1.0 : 2.0;
}

// A quiet channel: a bare carrier in an FM range off its centre (the
// discriminator reads a steady offset), or outside the range of another
// mode.
struct QuietCase {
    const char* mode;
    int64_t modeIndex;
    double rate;
    double lowHz, highHz; // the marked range, from the recording's centre
    double carrierHz;     // from the recording's centre
    double amplitude;
    std::string name() const
    {
        const double off = carrierHz - 0.5 * (lowHz + highHz);
        return std::string(mode) + rateName(rate) + (off < 0 ? "Minus" : "Plus")
             + std::to_string(std::lround(std::fabs(off)));
    }
};

std::vector<QuietCase> quietCases()
{
    std::vector<QuietCase> all;
    const double m = kMarkHz;
    for (const double rate : {48000.0, 2000000.0}) {
        for (const double off : {2000.0, 4000.0})
            all.push_back({"NFM", 2, rate, m - 6000, m + 6000, m + off, 0.5});
        all.push_back({"USB", 4, rate, m, m + 2800, m + kTone + 5000, kStrong});
        all.push_back({"LSB", 5, rate, m - 2800, m, m - kTone - 5000, kStrong});
        all.push_back({"AM", 0, rate, m - 5000, m + 5000, m + 12000, kStrong});
        all.push_back({"SAM", 1, rate, m - 5000, m + 5000, m + 12000, kStrong});
        all.push_back({"CWU", 6, rate, m - 100, m + 100, m + 1500, kStrong});
        all.push_back({"CWL", 7, rate, m - 100, m + 100, m - 1500, kStrong});
    }
    for (const double off : {20000.0, 40000.0})
        all.push_back({"WFM", 3, 2000000.0, 200000 - 90000, 200000 + 90000, 200000 + off, 0.5});
    return all;
}

class QuietChannel : public ::testing::TestWithParam<QuietCase> {};

TEST_P(QuietChannel, StaysSilentAtTheRecordingsEdges)
{
    const QuietCase& c = GetParam();
    SetAgcParameters(0, 0, -100, 0, 0, 100); // AGC off, manual gain 0 dB
    const double carrier = c.carrierHz, amplitude = c.amplitude;
    const Recording rec = writeRecording("edges-quiet-" + c.name() + ".iq", c.rate, secondsAt(c.rate),
                                         [=](double t) { return std::polar(amplitude, 2 * M_PI * carrier * t); });
    const Wav w = demodToFile(rec, rangeOf(c.modeIndex, c.lowHz, c.highHz), "edges-quiet-" + c.name() + ".wav");
    ASSERT_TRUE(w.ok);
    const size_t n = w.samples.size(), edge = static_cast<size_t>(0.05 * w.rate);
    ASSERT_GT(n, 4 * edge);
    const double first = db(peak(w.samples, 0, edge)), last = db(peak(w.samples, n - edge, n));
    const double middle = db(peak(w.samples, n / 2 - edge, n / 2 + edge));
    std::printf("%s: peak of the first 50 ms %.1f dBFS, of the last %.1f, of the middle %.1f\n", c.name().c_str(),
                first, last, middle);
    EXPECT_LE(first, -60.0);
    EXPECT_LE(last, -60.0);
}

INSTANTIATE_TEST_SUITE_P(Modes, QuietChannel, ::testing::ValuesIn(quietCases()),
                         [](const ::testing::TestParamInfo<QuietCase>& i) { return i.param.name(); });

// A signal in the range and a strong station outside it.
struct StrongCase {
    const char* mode;
    int64_t modeIndex;
    double rate;
    double lowHz, highHz; // the marked range, from the recording's centre
    Signal wanted;
    double strongHz;      // the station outside, from the recording's centre
    std::string name() const { return std::string(mode) + rateName(rate); }
};

Signal toneAt(double hz, double amplitude)
{
    return [=](double t) { return std::polar(amplitude, 2 * M_PI * hz * t); };
}

Signal amAt(double hz, double amplitude)
{
    return [=](double t) {
        return amplitude * (1.0 + 0.5 * std::cos(2 * M_PI * kTone * t)) * std::polar(1.0, 2 * M_PI * hz * t);
    };
}

Signal fmAt(double hz, double amplitude, double deviationHz)
{
    return [=](double t) {
        return std::polar(amplitude, 2 * M_PI * hz * t + deviationHz / kTone * std::sin(2 * M_PI * kTone * t));
    };
}

// Deterministic white noise of rms `rms` in I and Q, by the sample's index.
std::complex<double> noiseAt(double t, double rate, double rms)
{
    uint64_t h = static_cast<uint64_t>(std::llround(t * rate)) * 0x9E3779B97F4A7C15ull;
    auto uniform = [&h] {
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<double>(h >> 11) / 9007199254740992.0 - 0.5;
    };
    const double k = rms * std::sqrt(12.0);
    const double i = uniform() * k;
    return {i, uniform() * k};
}

std::vector<StrongCase> strongCases()
{
    std::vector<StrongCase> all;
    const double m = kMarkHz;
    for (const double rate : {48000.0, 2000000.0}) {
        // the station 5 kHz above the tone (below, in LSB)
        all.push_back({"USB", 4, rate, m, m + 2800, toneAt(m + kTone, kWeak), m + kTone + 5000});
        all.push_back({"LSB", 5, rate, m - 2800, m, toneAt(m - kTone, kWeak), m - kTone - 5000});
        all.push_back({"AM", 0, rate, m - 5000, m + 5000, amAt(m, kWeak), m + 12000});
        all.push_back({"SAM", 1, rate, m - 5000, m + 5000, amAt(m, kWeak), m + 12000});
        all.push_back({"NFM", 2, rate, m - 6000, m + 6000, fmAt(m, kWeak, 2500), m + 12000});
        all.push_back({"CWU", 6, rate, m - 100, m + 100, toneAt(m, kWeak), m + 1500});
        all.push_back({"CWL", 7, rate, m - 100, m + 100, toneAt(m, kWeak), m - 1500});
    }
    all.push_back({"WFM", 3, 2000000.0, 200000 - 90000, 200000 + 90000, fmAt(200000, kWeak, 50000), 200000 + 150000});
    return all;
}

class StrongNeighbour : public ::testing::TestWithParam<StrongCase> {};

TEST_P(StrongNeighbour, LeavesTheRecordingsEdgesAtTheirLevel)
{
    const StrongCase& c = GetParam();
    const double strongHz = c.strongHz, rate = c.rate;
    const Signal wanted = c.wanted;
    const Recording rec = writeRecording("edges-" + c.name() + ".iq", rate, secondsAt(rate), [=](double t) {
        return wanted(t) + std::polar(kStrong, 2 * M_PI * strongHz * t) + noiseAt(t, rate, kNoise);
    });
    const Demod d = rangeOf(c.modeIndex, c.lowHz, c.highHz);
    for (const bool agc : {false, true}) {
        if (agc)
            SetAgcParameters(1, 0, -130, 0, 0, 100);
        else
            SetAgcParameters(0, 0, -100, 20, 0, 100);
        const Wav w = demodToFile(rec, d, "edges-" + c.name() + (agc ? "-agc" : "") + ".wav");
        ASSERT_TRUE(w.ok);
        const size_t n = w.samples.size(), ms = static_cast<size_t>(w.rate / 1000);
        ASSERT_GT(n, 400 * ms);
        const size_t mid = n / 2;
        const double steady = rms(w.samples, mid - 100 * ms, mid + 100 * ms);
        if (!agc) {
            const double first = db(rms(w.samples, 0, 10 * ms) / steady);
            const double last = db(rms(w.samples, n - 10 * ms, n) / steady);
            const double firstPeak = db(peak(w.samples, 0, 100 * ms) / peak(w.samples, mid - 100 * ms, mid + 100 * ms));
            std::printf("%s, AGC off: first 10 ms %+.2f dB, last 10 ms %+.2f dB from the middle; peak of the first "
                        "100 ms %+.2f dB\n",
                        c.name().c_str(), first, last, firstPeak);
            EXPECT_NEAR(first, 0.0, 1.0) << "AGC off, first 10 ms";
            EXPECT_NEAR(last, 0.0, 1.0) << "AGC off, last 10 ms";
            EXPECT_NEAR(firstPeak, 0.0, 1.0) << "AGC off, peak of the first 100 ms";
        } else {
            const double first = db(rms(w.samples, 0, 50 * ms) / steady);
            const double last = db(rms(w.samples, n - 50 * ms, n) / steady);
            std::printf("%s, AGC on: first 50 ms %+.2f dB, last 50 ms %+.2f dB from the middle\n", c.name().c_str(),
                        first, last);
            EXPECT_NEAR(first, 0.0, 1.0) << "AGC on, first 50 ms";
            EXPECT_NEAR(last, 0.0, 1.0) << "AGC on, last 50 ms";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, StrongNeighbour, ::testing::ValuesIn(strongCases()),
                         [](const ::testing::TestParamInfo<StrongCase>& i) { return i.param.name(); });

// An AM station heard from the recording's first sample plays there as the
// same programme plays inside a longer recording: the cut under the audio
// starts as if it had been running on what the programme continues, not
// from rest, where a tone starting mid-swing rang in it for some 10 ms (at
// a zero crossing -21 dB of the programme's peak, the best fit of the tone
// over the first 10 ms leaving -27 dB of it). The first 10 ms of a 1 kHz
// tone at any phase leave no more than -60 dB of it, and its first 100 ms
// differ from the same stretch 1 s into a longer recording by no more than
// -40 dB of its peak; two tones by no more than -45 dB (-20 from rest). With
// the AGC off, tones over bass differ by no more than -38 dB over 83 Hz
// and -30 dB over 110 Hz with two more tones, and from 10 ms on by no more
// than -45 dB: the mirror images continue the bass with its own phase, in
// bins fine enough to hold it apart from the carrier (in bins of 94 Hz it
// shared the carrier's and played -15 and -11 dB off; from rest -23 from
// 10 ms on). With the AGC on its gain, taken at once from the first 10 ms,
// is not yet that of the stretch inside under bass. A carrier at -20 dBFS
// over noise at -80 dBFS, 96 kS/s, AM and SAM, the AGC as the program
// starts and off.
TEST(RecordingEdges, AnAmStationPlaysFromTheFirstSampleAsInsideTheRecording)
{
    constexpr double kRate = 96000.0, kCarrier = 0.1;
    struct Programme {
        const char* name;
        double phase;      // of the 1 kHz tone at the first sample; < 0: the programme below
        double mostOffDb;  // the first 100 ms against the stretch inside (0: not judged)
        double afterOffDb; // from 10 to 100 ms
        bool agcOnToo;     // judged with the AGC on as well as off
        std::function<double(double)> programme = {};
    };
    const Programme programmes[] = {
        {"1 kHz at its crest", 0.0, -40.0, -40.0, true},
        {"1 kHz between", M_PI / 4, -40.0, -40.0, true},
        {"1 kHz at a zero crossing", M_PI / 2, -40.0, -40.0, true},
        {"1 kHz between, falling", 3 * M_PI / 4, -40.0, -40.0, true},
        {"440 Hz and 1.7 kHz", -1.0, -45.0, -40.0, true,
         [](double t) { return 0.3 * std::sin(2 * M_PI * 440 * t + 0.5) + 0.2 * std::sin(2 * M_PI * 1700 * t + 2); }},
        {"1 kHz over 83 Hz", -1.0, -38.0, -45.0, false,
         [](double t) { return 0.3 * std::sin(2 * M_PI * 1000 * t) + 0.3 * std::cos(2 * M_PI * 83 * t + 1); }},
        {"three tones over 110 Hz", -1.0, -30.0, -45.0, false,
         [](double t) {
             return 0.15 * std::sin(2 * M_PI * 440 * t + 0.5) + 0.1 * std::sin(2 * M_PI * 1300 * t + 2) +
                    0.1 * std::sin(2 * M_PI * 2900 * t) + 0.4 * std::cos(2 * M_PI * 110 * t + 1);
         }}};
    for (const Programme& p : programmes) {
        const auto signal = [&](double t) {
            const double m = p.phase >= 0.0 ? 0.5 * std::cos(2 * M_PI * kTone * t + p.phase) : p.programme(t);
            return kCarrier * (1.0 + m) * std::polar(1.0, 2 * M_PI * kMarkHz * t) + noiseAt(t, kRate, 1e-4 / std::sqrt(2.0));
        };
        const Recording shortRec = writeRecording("edges-start.iq", kRate, 0.5, signal);
        const Recording longRec = writeRecording("edges-inside.iq", kRate, 1.5, signal);
        for (const int64_t mode : {0, 1})
            for (const bool agc : {true, false}) {
                if (agc && !p.agcOnToo)
                    continue;
                SetAgcParameters(agc ? 1 : 0, 0, -100, 20, 5, 100);
                Demod d = rangeOf(mode, kMarkHz - 5000, kMarkHz + 5000);
                const Wav start = demodToFile(shortRec, d, "edges-start.wav");
                d.startSecond = 1;
                const Wav inside = demodToFile(longRec, d, "edges-inside.wav");
                ASSERT_TRUE(start.ok && inside.ok);
                const auto ms = static_cast<size_t>(start.rate / 1000);
                ASSERT_GE(std::min(start.samples.size(), inside.samples.size()), 300 * ms);
                std::vector<float> off(100 * ms);
                for (size_t i = 0; i < off.size(); ++i)
                    off[i] = start.samples[i] - inside.samples[i];
                const double top = peak(inside.samples, 0, 300 * ms);
                const double offDb = db(peak(off, 0, off.size()) / top), afterDb = db(peak(off, 10 * ms, off.size()) / top);
                std::string line = std::string(p.name) + (mode ? ", SAM" : ", AM") + (agc ? ", AGC on" : ", AGC off");
                char buf[160];
                std::snprintf(buf, sizeof buf, ": the first 100 ms %.1f dB off the stretch inside, from 10 ms on %.1f dB", offDb,
                              afterDb);
                line += buf;
                EXPECT_TRUE(p.mostOffDb == 0.0 || offDb <= p.mostOffDb) << line;
                EXPECT_LE(afterDb, p.afterOffDb) << line;
                if (p.phase >= 0.0) {
                    // what the best fit of the tone leaves of the first 10 ms
                    const size_t n = 10 * ms;
                    const wavtone::Fit f = wavtone::fitSine(start.samples, 0, n, kTone / start.rate);
                    const double w = 2 * M_PI * kTone / start.rate, mean = f.sum / static_cast<double>(n);
                    double rest = 0.0;
                    for (size_t k = 0; k < n; ++k) {
                        const double r = start.samples[k] - mean - f.a * std::cos(w * static_cast<double>(k)) -
                                         f.b * std::sin(w * static_cast<double>(k));
                        rest += r * r;
                    }
                    const double leftDb = 10.0 * std::log10(std::max(rest, 1e-30) / (f.power() * static_cast<double>(n) / 2.0));
                    std::snprintf(buf, sizeof buf, ", the first 10 ms leave %.1f dB of the tone", leftDb);
                    line += buf;
                    EXPECT_LE(leftDb, -60.0) << line;
                }
                std::printf("%s\n", line.c_str());
            }
    }
}

// A run makes the mirror images at a recording's edge of what it reads
// beside the edge, and reads no more there than it needs. At the start, a
// demodulator that keeps no state (USB) needs only the images its filters
// read, so the run reads no more than a start inside the recording, which
// reads the lead-in in their place; nor does AM, whose carrier reads ahead
// of the audio: ahead of the recording's first sample lies the recording,
// not its images. Past the end the chain runs on mirror images of the last
// samples, then on zeros, which bring a fast convolution's last block out;
// never on those last samples again, which would follow their own images as
// a jump back in time: past what the same span inside reads, it reads only
// what its images are made of: a block beside the end and the samples they
// reflect. A 3 s recording at 2 MS/s, AGC off: a USB range of 20 kHz (its
// channel filter runs by fast convolution), an AM range of 10 kHz.
TEST(RecordingEdges, AreReadOnlyForTheirImages)
{
    constexpr double kRate = 2000000.0;
    const Recording rec = writeRecording("edges-reads.iq", kRate, 3.0, toneAt(kMarkHz + kTone, kWeak));
    SetAgcParameters(0, 0, -100, 20, 0, 100);
    auto secondsRead = [&](Demod d, int64_t from) {
        d.startSecond = from;
        d.endSecond = from + 1;
        const Wav w = demodToFile(rec, d, "edges-reads.wav");
        EXPECT_TRUE(w.ok);
        return static_cast<double>(solkat::testing::samplesRead(true)) / kRate;
    };
    struct Case {
        const char* name;
        Demod demod;
        int64_t from;       // the 1 s span at the edge
        double mostMoreMs;  // read past what second 1 to 2 reads
    };
    const Demod usb = rangeOf(4, kMarkHz, kMarkHz + 20000), am = rangeOf(0, kMarkHz - 5000, kMarkHz + 5000);
    const Case cases[] = {{"USB, the recording's first second", usb, 0, 0.0},
                          {"USB, its last second", usb, 2, 25.0},
                          {"AM, the recording's first second", am, 0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double inside = secondsRead(c.demod, 1);
        const double more = 1000.0 * (secondsRead(c.demod, c.from) - inside);
        std::printf("%s: %+.1f ms read past what the second inside reads (%.4f s)\n", c.name, more, inside);
        EXPECT_LE(more, c.mostMoreMs);
    }
}

}
