// Ranges that reach far past the recording's band, in every mode of the
// mode pop-up (CWU and CWL as the program sends them): a single carrier in
// the band is heard at its own tone when it lies in the range and, in the
// modes that demodulate around a carrier reference (USB, LSB, CW, SAM,
// None), within the audio's reach of that reference; otherwise the output
// is silence, never the carrier folded around the channel rate to some
// other tone. AGC off, so levels compare.
#include <gtest/gtest.h>

#include <cstdio>

#include "dsp/demodtuning.h"
#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 7100000.0;
constexpr double kSeconds = 1.0;
constexpr double kModulationHz = 1000.0; // of the AM and FM carriers
constexpr double kCwToneHz = 800.0;
constexpr double kSilenceDbfs = -70.0;

enum Row : int64_t { AM = 0, SAM = 1, NFM = 2, WFM = 3, USB = 4, LSB = 5, CWU = 6, CWL = 7, None = 8 };

struct ReachCase {
    const char* name;
    double rate;
    int64_t row; // of the mode pop-up
    double lowKHz, highKHz, pbtKHz; // as typed; CW through the program's mapping
    double carrierKHz;
    double toneHz; // where it must sound; 0: silence
};

// 96 kS/s at 7100 kHz holds 7052-7148 kHz, 48 kS/s 7076-7124; the audio
// (48 kS/s) reaches 24 kHz from the carrier reference.
const ReachCase kCases[] = {
    // the carrier 51 kHz to 7.1 MHz from the reference (a wrapped shift
    // played it at 3 or 5 kHz); the last one within reach
    {"Usb96kFrom7000", 96000, USB, 7000, 7102, 0, 7101, 0},
    {"Lsb96kTo7200", 96000, LSB, 7098, 7200, 0, 7099, 0},
    {"Usb48kFrom7050", 48000, USB, 7050, 7102, 0, 7101, 0},
    {"Usb48kFrom0", 48000, USB, 0, 7102, 0, 7101, 0},
    {"Usb96kFrom7090", 96000, USB, 7090, 7102, 0, 7101, 11000},
    // past each edge by more than the sample rate
    {"Usb96kReferencePastBottom", 96000, USB, 6900, 7102, 0, 7101, 0},
    {"Lsb96kReferencePastTop", 96000, LSB, 7098, 7300, 0, 7099, 0},
    {"Lsb48kFrom0", 48000, LSB, 0, 7102, 0, 7101, 1000},
    {"Usb96kRangePastTop", 96000, USB, 7090, 7300, 0, 7101, 11000},
    {"Lsb96kRangePastBottom", 96000, LSB, 6900, 7110, 0, 7099, 11000},
    {"Usb48kRangePastTop", 48000, USB, 7095, 7300, 0, 7101, 6000},
    {"Usb96kReferenceBelowBand", 96000, USB, 7040, 7060, 0, 7055, 15000},
    {"Usb96kBeyondAudioReach", 96000, USB, 7060, 7300, 0, 7101, 0},
    {"Cwu96kFrom6900", 96000, CWU, 6900, 7102, 0, 7101, 0},
    {"Cwl96kTo7300", 96000, CWL, 7098, 7300, 0, 7099, 0},
    {"Cwu96kBothEdges", 96000, CWU, 6953, 7251.4, 0, 7110, 8600},
    {"Cwl96kBothEdges", 96000, CWL, 6948.6, 7247, 0, 7090, 8600},
    {"Cwu96kAtCarrier", 96000, CWU, 7100.9, 7101.1, 0, 7101, kCwToneHz},
    {"Sam96kReferencePastBottom", 96000, SAM, 6900, 7102, 0, 7101, 0},
    {"Sam96kReferencePastTop", 96000, SAM, 7098, 7300, 0, 7099, 0},
    {"Sam96kBothEdges", 96000, SAM, 6900, 7302, 0, 7101, kModulationHz},
    {"None96kReferencePastBottom", 96000, None, 6900, 7102, 0, 7101, 0},
    {"None96kBothEdges", 96000, None, 6900, 7302, 0, 7111, 10000},
    // the envelope needs no reference in the band, the discriminator only
    // one within the channel's reach
    {"Am96kCentrePastBottom", 96000, AM, 6900, 7102, 0, 7101, kModulationHz},
    {"Am96kBothEdges", 96000, AM, 6900, 7302, 0, 7101, kModulationHz},
    {"Am48kFrom0", 48000, AM, 0, 7102, 0, 7101, kModulationHz},
    {"Nfm96kBothEdges", 96000, NFM, 6900, 7302, 0, 7101, kModulationHz},
    {"Wfm96kBothEdges", 96000, WFM, 6900, 7302, 0, 7101, kModulationHz},
    // the discriminator reads the carrier's offset from the centre modulo
    // the channel rate: 100 kHz off, it is out of reach
    {"Nfm96kCentrePastBottom", 96000, NFM, 6900, 7102, 0, 7101, 0},
    {"Wfm96kCentrePastTop", 96000, WFM, 7098, 7300, 0, 7099, 0},
    // wholly past an edge: nothing of the band
    {"Am96kPastTop", 96000, AM, 7200, 7300, 0, 7101, 0},
    {"Nfm96kPastBottom", 96000, NFM, 6900, 7000, 0, 7101, 0},
    {"Wfm48kPastTop", 48000, WFM, 7200, 7400, 0, 7101, 0},
    {"Usb48kPastTop", 48000, USB, 7200, 7203, 0, 7101, 0},
    {"Usb96kPbtPastTop", 96000, USB, 7099, 7101, 200, 7101, 0},
};

void PrintTo(const ReachCase& c, std::ostream* os)
{
    *os << c.name;
}

Signal signalFor(const ReachCase& c)
{
    const double offset = c.carrierKHz * 1000.0 - kCentreHz;
    const double w = 2 * M_PI * kModulationHz;
    switch (c.row) {
    case AM:
    case SAM:
        return [=](double t) { return 0.25 * (1.0 + 0.5 * std::cos(w * t)) * std::polar(1.0, 2 * M_PI * offset * t); };
    case NFM:
        return [=](double t) { return std::polar(0.3, 2 * M_PI * offset * t + 3000.0 / kModulationHz * std::sin(w * t)); };
    case WFM:
        // 40 kHz: as loud as NFM's 3 kHz within 3 dB, and inside a 96 kHz band
        return [=](double t) { return std::polar(0.3, 2 * M_PI * offset * t + 40000.0 / kModulationHz * std::sin(w * t)); };
    default:
        return [=](double t) { return std::polar(0.3, 2 * M_PI * offset * t); };
    }
}

double dbfs(double rmsValue)
{
    return 20.0 * std::log10(std::max(rmsValue, 1e-12));
}

class AudioReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(AudioReach, HeardAtItsToneOrSilent)
{
    const ReachCase& c = GetParam();
    SetAgcParameters(0, 0, -100, 0, 0, 100); // AGC off, manual gain 0 dB
    const Recording rec = writeRecording(std::string("reach-") + c.name + ".iq", c.rate, kSeconds, signalFor(c));
    const dsp::DemodTuning d = dsp::demodTuningFor(c.row, c.lowKHz, c.highKHz, c.pbtKHz, kCwToneHz);
    const Wav w = demodToFile(rec, {d.lowKHz, d.highKHz, d.pbtKHz, d.mode, kCentreHz}, std::string("reach-") + c.name + ".wav");
    ASSERT_TRUE(w.ok);
    ASSERT_GT(w.samples.size(), 40000u);
    const size_t from = 14400, to = w.samples.size() - 4800; // past the filters' and DC block's start-up
    const double level = dbfs(rms(w.samples, from, to));
    const Tone t = measureTone(w.samples, w.rate, from, to);
    std::printf("%s: %.1f dBFS, strongest tone %.1f Hz (SNR %.1f dB)\n", c.name, level, t.frequency, t.snrDb);
    if (c.toneHz == 0.0) {
        EXPECT_LE(level, kSilenceDbfs) << "a carrier out of reach is heard at " << t.frequency << " Hz";
        return;
    }
    EXPECT_NEAR(t.frequency, c.toneHz, 2.0);
    EXPECT_GE(t.snrDb, 30.0);
    EXPECT_GE(dbfs(t.amplitude / std::sqrt(2.0)), -40.0);
}

INSTANTIATE_TEST_SUITE_P(Ranges, AudioReach, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReachCase>& i) { return std::string(i.param.name); });

}
