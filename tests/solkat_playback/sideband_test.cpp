// USB and LSB keep the opposite sideband out: a tone mirrored about the
// carrier reference comes out at least 60 dB below the wanted one.
#include <gtest/gtest.h>

#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 3500000.0;
constexpr double kRate = 96000.0;
constexpr double kCarrier = 12000.0; // offset of the carrier reference from the centre

struct SidebandCase {
    const char* name;
    int64_t mode;
    double lowOffset, highOffset; // passband edges from the centre [Hz]
    double wanted, opposite;      // tone offsets from the centre [Hz]
};

const SidebandCase kCases[] = {
    {"USB", 4, kCarrier, kCarrier + 2800, kCarrier + 1000, kCarrier - 1000},
    {"LSB", 5, kCarrier - 2800, kCarrier, kCarrier - 1000, kCarrier + 1000},
};

double levelOf(const SidebandCase& c, double toneOffset, const std::string& tag)
{
    const Recording rec = writeRecording(std::string("sb-") + c.name + tag + ".iq", kRate, 1.0,
                                         [=](double t) { return std::polar(0.3, 2 * M_PI * toneOffset * t); });
    Demod d{(kCentreHz + c.lowOffset) / 1000, (kCentreHz + c.highOffset) / 1000, 0, c.mode, kCentreHz};
    const Wav w = demodToFile(rec, d, std::string("sb-") + c.name + tag + ".wav");
    EXPECT_TRUE(w.ok);
    return w.samples.size() > 24000 ? rms(w.samples, 12000, w.samples.size() - 4800) : 0.0;
}

TEST(Sideband, OppositeSidebandIsAtLeast60DbDown)
{
    SetAgcParameters(0, 0, -100, 0, 0, 100); // AGC off, manual gain 0 dB: levels compare directly
    for (const SidebandCase& c : kCases) {
        const double wanted = levelOf(c, c.wanted, "-wanted");
        const double opposite = levelOf(c, c.opposite, "-opposite");
        ASSERT_GT(wanted, 0.1) << c.name;
        const double db = 20.0 * std::log10(std::max(opposite, 1e-12) / wanted);
        std::printf("%s: opposite sideband %.1f dB\n", c.name, db);
        EXPECT_LE(db, -60.0) << c.name;
    }
}

}
