// USB, LSB, CWU and CWL (CW as the program sends it) keep the other sideband
// out at any width: a carrier 200 Hz past the carrier reference, on the side
// the mode rejects (it would play mirrored), comes out at least 40 dB, and
// one 500 Hz past at least 60 dB, below an equal carrier in the middle of
// the range, while one 200 Hz inside the range from the reference plays
// within 1 dB of it. And a CW range of 50 or 100 Hz is as narrow as marked:
// a carrier 75 Hz past either edge at least 40 dB below one at its centre,
// which plays as loud as in a wide passband. 16-bit recordings at 48 kS/s
// and 2 MS/s, AGC off, so levels compare.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "dsp/demodtuning.h"
#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 7100000.0;
constexpr double kMarkHz = 5000.0; // middle of the marked range, from the centre
constexpr double kCwToneHz = 800.0;
constexpr double kAmplitude = 0.3;

enum Row : int64_t { USB = 4, LSB = 5, CWU = 6, CWL = 7 };

struct EdgeCase {
    Row row;
    double rate;
    double widthHz; // of the marked range
    std::string name() const
    {
        static const char* const names[] = {"Usb", "Lsb", "Cwu", "Cwl"};
        char s[64];
        std::snprintf(s, sizeof s, "%s%s%.0fHz", names[row - USB], rate > 100000 ? "2M" : "48k", widthHz);
        return s;
    }
};

void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name();
}

std::vector<EdgeCase> cases()
{
    std::vector<EdgeCase> all;
    for (const double rate : {48000.0, 2000000.0}) {
        for (const Row row : {USB, LSB, CWU, CWL})
            for (const double width : {1000.0, 2800.0, 5000.0, 10000.0, 20000.0})
                all.push_back({row, rate, width});
        // narrower and wider than the table above: a few hundred hertz, and
        // the most a 48 kHz audio output can hold from the reference
        for (const Row row : {USB, LSB})
            for (const double width : {300.0, 600.0, 24000.0})
                all.push_back({row, rate, width});
        for (const Row row : {CWU, CWL})
            for (const double width : {50.0, 100.0})
                all.push_back({row, rate, width});
    }
    return all;
}

// A carrier to play, and where its level must lie against the reference
// carrier's [dB].
struct Probe {
    const char* what;
    double offsetHz; // from the recording's centre
    double minDb, maxDb;
};

struct Plan {
    Demod demod;
    double referenceHz;        // offset of the carrier the probes compare with
    Demod referenceDemod;      // how that one plays
    std::vector<Probe> probes;
};

Plan planFor(const EdgeCase& c)
{
    const double markKHz = (kCentreHz + kMarkHz) / 1000.0, half = c.widthHz / 2000.0;
    const dsp::DemodTuning d = dsp::demodTuningFor(c.row, markKHz - half, markKHz + half, 0, kCwToneHz);
    const bool upper = d.mode == USB;
    const double side = upper ? 1.0 : -1.0; // the wanted sideband's direction from the reference
    const double reference = (upper ? d.lowKHz : d.highKHz) * 1000.0 - kCentreHz;
    Plan p;
    p.demod = {d.lowKHz, d.highKHz, d.pbtKHz, d.mode, kCentreHz};
    if (c.widthHz >= 1000.0 || c.row == USB || c.row == LSB) {
        // the range as the library gets it (CW moves it by the tuning)
        const double flo = (d.lowKHz + d.pbtKHz) * 1000.0 - kCentreHz, fhi = (d.highKHz + d.pbtKHz) * 1000.0 - kCentreHz;
        const double nearEdge = upper ? flo : fhi;
        p.referenceHz = 0.5 * (flo + fhi);
        p.referenceDemod = p.demod;
        p.probes = {{"200 Hz inside the range", nearEdge + side * 200.0, -1.0, 1.0},
                    {"200 Hz past the reference", reference - side * 200.0, -300.0, -40.0},
                    {"500 Hz past the reference", reference - side * 500.0, -300.0, -60.0}};
        return p;
    }
    // the centre against the same carrier in a 3 kHz passband from the same reference
    const double refKHz = (kCentreHz + reference) / 1000.0;
    p.referenceHz = kMarkHz;
    p.referenceDemod = {upper ? refKHz : refKHz - 3.0, upper ? refKHz + 3.0 : refKHz, 0, d.mode, kCentreHz};
    const double past = c.widthHz / 2 + 75.0;
    p.probes = {{"at the centre", kMarkHz, -1.0, 1.0},
                {"75 Hz above the range", kMarkHz + past, -300.0, -40.0},
                {"75 Hz below the range", kMarkHz - past, -300.0, -40.0}};
    return p;
}

// Level of a lone carrier at `offsetHz` as `d` plays it [dBFS], past the
// filters' start and before the recording's end.
double levelDb(const EdgeCase& c, double offsetHz, const Demod& d, const std::string& tag)
{
    const double seconds = c.rate > 100000 ? 0.25 : 0.5; // short at 2 MS/s: the test runs under ASan
    const std::string name = "sbedge-" + c.name() + "-" + tag;
    const Recording rec = writeRecording(name + ".iq", c.rate, seconds,
                                         [=](double t) { return std::polar(kAmplitude, 2 * M_PI * offsetHz * t); });
    const Wav w = demodToFile(rec, d, name + ".wav");
    const auto from = static_cast<size_t>(0.1 * w.rate), to = static_cast<size_t>((seconds - 0.04) * w.rate);
    EXPECT_TRUE(w.ok) << tag;
    if (!w.ok || w.samples.size() < to)
        return -999.0;
    return 20.0 * std::log10(std::max(rms(w.samples, from, to), 1e-12));
}

class SidebandEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(SidebandEdge, OnlyTheRangeOnItsSideIsHeard)
{
    const EdgeCase& c = GetParam();
    SetAgcParameters(0, 0, -100, 0, 0, 100); // AGC off, manual gain 0 dB
    const Plan p = planFor(c);
    const double reference = levelDb(c, p.referenceHz, p.referenceDemod, "reference");
    ASSERT_GT(reference, -20.0) << "the reference carrier is heard";
    for (size_t i = 0; i < p.probes.size(); ++i) {
        const Probe& probe = p.probes[i];
        const double db = levelDb(c, probe.offsetHz, p.demod, std::to_string(i)) - reference;
        std::printf("%s: carrier %s %.1f dB\n", c.name().c_str(), probe.what, db);
        EXPECT_GE(db, probe.minDb) << probe.what;
        EXPECT_LE(db, probe.maxDb) << probe.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, SidebandEdge, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<EdgeCase>& i) { return i.param.name(); });

}
