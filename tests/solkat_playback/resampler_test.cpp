// The audio resampler on its own: a tone keeps its frequency and purity at
// every channel rate the chain uses, the output count follows the ratio, and
// blocks of any size give the same samples as one call.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "demod/resampler.h"
#include "playbackfixture.h"

using namespace playbacktest;

namespace {

struct RateCase {
    const char* name;
    double inRate, outRate;
    double pass, stop; // relative to inRate
    double toneHz;
};

// The stop band (70 dB) bounds what images and aliases leave in the output.
constexpr double kMinSnrDb = 68.0;

const RateCase kRates[] = {
    {"AM15625to48k", 15625, 48000, 0.45, 0.5, 1000},
    {"Ssb7812to48k", 7812.5, 48000, 0.45, 0.5, 1700},
    {"Cw1000to48k", 1000, 48000, 0.45, 0.5, 300}, // the lowest channel rate
    {"Wfm250kto48k", 250000, 48000, 0.06, 0.132, 1000},
    {"Same48k", 48000, 48000, 0.3, 0.5, 5000},
    {"Odd44100to48k", 44100, 48000, 0.4, 0.5, 12345},
};

std::vector<float> toneSamples(double rate, double hz, size_t n)
{
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    return x;
}

std::vector<float> resampleInBlocks(const RateCase& c, const std::vector<float>& x, const std::vector<size_t>& blocks)
{
    solkat::solkat_resamp q = solkat::solkat_resamp_create(c.inRate, c.outRate, c.pass, c.stop, 70, 4096);
    std::vector<float> out, y(solkat::solkat_resamp_max_output(q));
    size_t at = 0;
    for (size_t k = 0; at < x.size(); ++k) {
        const size_t n = std::min(blocks[k % blocks.size()], x.size() - at);
        const size_t got = solkat::solkat_resamp_execute(q, x.data() + at, n, y.data());
        EXPECT_LE(got, y.size());
        out.insert(out.end(), y.begin(), y.begin() + static_cast<long>(got));
        at += n;
    }
    solkat::solkat_resamp_destroy(q);
    return out;
}

TEST(Resampler, KeepsAToneAndTheRatio)
{
    for (const RateCase& c : kRates) {
        const size_t n = static_cast<size_t>(c.inRate);
        const std::vector<float> y = resampleInBlocks(c, toneSamples(c.inRate, c.toneHz, n), {4096});
        EXPECT_NEAR(static_cast<double>(y.size()), static_cast<double>(n) * c.outRate / c.inRate, 2.0) << c.name;
        const Tone t = measureTone(y, static_cast<int>(c.outRate), y.size() / 10, y.size() - y.size() / 10);
        std::printf("%s: %.3f Hz, SNR %.1f dB\n", c.name, t.frequency, t.snrDb);
        EXPECT_NEAR(t.frequency, c.toneHz, 0.01) << c.name;
        EXPECT_NEAR(t.amplitude, 0.5, 0.005) << c.name;
        EXPECT_GE(t.snrDb, kMinSnrDb) << c.name;
    }
}

TEST(Resampler, BlocksOfAnySizeGiveTheSameSamples)
{
    for (const RateCase& c : kRates) {
        const std::vector<float> x = toneSamples(c.inRate, c.toneHz, 20000);
        const std::vector<float> whole = resampleInBlocks(c, x, {4096});
        const std::vector<float> pieces = resampleInBlocks(c, x, {1, 7, 300, 4096, 2, 999});
        ASSERT_EQ(whole.size(), pieces.size()) << c.name;
        for (size_t i = 0; i < whole.size(); ++i)
            ASSERT_EQ(whole[i], pieces[i]) << c.name << " at " << i;
    }
}

// The linear resampler beside a bank, both started at the same fractional
// sample: from every block they give as many outputs, and each stands for
// the same time (a slow tone, which straight lines follow closely, agrees).
TEST(Resampler, LinearOutputsComeWithTheBanksAndStandForTheSameTime)
{
    const std::vector<size_t> blocks{1, 7, 300, 4096, 2, 999};
    for (const RateCase& c : kRates) {
        SCOPED_TRACE(c.name);
        solkat::solkat_resamp bank = solkat::solkat_resamp_create(c.inRate, c.outRate, c.pass, c.stop, 70, 4096);
        const size_t reach = solkat::solkat_resamp_reach(bank);
        solkat::solkat_resamp line = solkat::solkat_resamp_create_linear(c.inRate, c.outRate, reach, 4096);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(solkat::solkat_resamp_reach(line), reach);
        solkat::solkat_resamp_start_at(bank, 3.7);
        solkat::solkat_resamp_start_at(line, 3.7);
        const double slowHz = c.inRate / 50.0;
        const std::vector<float> x = toneSamples(c.inRate, slowHz, 20000);
        std::vector<float> yb(solkat::solkat_resamp_max_output(bank)), yl(solkat::solkat_resamp_max_output(line));
        double worst = 0.0;
        size_t outputs = 0;
        for (size_t at = 0, k = 0; at < x.size(); ++k) {
            const size_t n = std::min(blocks[k % blocks.size()], x.size() - at);
            const size_t nb = solkat::solkat_resamp_execute(bank, x.data() + at, n, yb.data());
            const size_t nl = solkat::solkat_resamp_execute(line, x.data() + at, n, yl.data());
            ASSERT_EQ(nb, nl) << "block " << k;
            // past the bank's start, where it reads only zeros before the input
            for (size_t i = 0; i < nb; ++i, ++outputs)
                if (outputs * c.inRate / c.outRate > static_cast<double>(reach))
                    worst = std::max(worst, std::fabs(static_cast<double>(yb[i]) - yl[i]));
            at += n;
        }
        EXPECT_GT(outputs, 1000u);
        // a straight line across 1/50 of a period errs by 0.5 (pi / 50)^2 / 2 at most
        EXPECT_LT(worst, 1.2e-3);
        solkat::solkat_resamp_destroy(bank);
        solkat::solkat_resamp_destroy(line);
    }
}

TEST(Resampler, RefusesWhatItCannotRun)
{
    EXPECT_EQ(solkat::solkat_resamp_create(0, 48000, 0.2, 0.3, 70, 100), nullptr);      // no input rate
    EXPECT_EQ(solkat::solkat_resamp_create(48000, 0, 0.2, 0.3, 70, 100), nullptr);      // no output rate
    EXPECT_EQ(solkat::solkat_resamp_create(48000, 48000, 0.3, 0.2, 70, 100), nullptr);  // stop below pass
    EXPECT_EQ(solkat::solkat_resamp_create(48000, 48000, 0.2, 0.6, 70, 100), nullptr);  // stop above Nyquist
    EXPECT_EQ(solkat::solkat_resamp_create(48000, 48000, 0.2, 0.3, 70, 0), nullptr);    // no room for a block
    EXPECT_EQ(solkat::solkat_resamp_create(NAN, 48000, 0.2, 0.3, 70, 100), nullptr);    // rate not a number
    EXPECT_EQ(solkat::solkat_resamp_create_linear(48000, 44100, 1, 100), nullptr);      // reads no sample after
    EXPECT_EQ(solkat::solkat_resamp_execute(nullptr, nullptr, 10, nullptr), 0u);
}

}
