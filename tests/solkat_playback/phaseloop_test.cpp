// SAM's carrier loop against liquid's oscillator with the same loop
// (LIQUID_VCO, the bandwidth SAM sets): fed the same noisy, drifting
// carrier from the same phase, ours stays as close to it (closer: its sine
// is exact where liquid's is not), and the loop's
// own phase detector and mixer are as exact as the audio needs.
#include <gtest/gtest.h>

#include <complex>
#include <liquid/liquid.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "demod/phaseloop.h"

namespace {

using cf = std::complex<float>;

TEST(PhaseLoop, DetectsAndTurnsBackAPhaseExactly)
{
    double worstArg = 0.0, worstMix = 0.0;
    for (int k = -4000; k <= 4000; ++k) {
        const double a = M_PI * k / 4000.0;
        for (const double mag : {1e-6, 0.3, 1.0, 1e4}) {
            const cf v(static_cast<float>(mag * std::cos(a)), static_cast<float>(mag * std::sin(a)));
            const double d = std::remainder(solkat::PhaseLoop::phaseOf(v) - std::arg(std::complex<double>(v)), 2 * M_PI);
            worstArg = std::max(worstArg, std::fabs(d));
        }
        solkat::PhaseLoop p;
        p.setPhase(static_cast<float>(a));
        const cf x(0.6f, -0.8f);
        const std::complex<double> want = std::complex<double>(x) * std::polar(1.0, -a);
        worstMix = std::max(worstMix, std::abs(std::complex<double>(p.mixDown(x)) - want));
    }
    EXPECT_LT(worstArg, 1.2e-5);
    EXPECT_LT(worstMix, 2e-6);
    EXPECT_EQ(solkat::PhaseLoop::phaseOf(cf(0.0f, 0.0f)), 0.0f);
}

// The oscillator's cosine and sine, at phases through the whole turn and
// close about the eighth-turn edges of its polynomials, within 4e-7.
TEST(PhaseLoop, ItsSineAndCosineHoldWithin4e7)
{
    double worst = 0.0;
    for (uint64_t k = 0; k < (1ull << 32); k += 4093) {
        const double a = static_cast<double>(k) / 4294967296.0 * 2 * M_PI - M_PI;
        for (const double at : {a, std::round(a / (M_PI / 4)) * (M_PI / 4) + (a + M_PI) * 1e-6}) {
            solkat::PhaseLoop p;
            p.setPhase(static_cast<float>(at));
            const double phase = static_cast<float>(at);
            const std::complex<double> v(p.mixDown(cf(1.0f, 0.0f)));
            worst = std::max({worst, std::fabs(v.real() - std::cos(phase)), std::fabs(v.imag() + std::sin(phase))});
        }
    }
    std::printf("cosine and sine off by %.2e at most\n", worst);
    EXPECT_LT(worst, 4e-7);
}

TEST(PhaseLoop, FollowsACarrierAsLiquidsLoopDoes)
{
    constexpr double kRate = 62500.0;
    const float bw = static_cast<float>(40.0 / kRate);
    struct Case {
        const char* name;
        double offsetHz, driftHzPerS, noise, startPhase;
    } const cases[] = {
        {"on the carrier", 0.0, 0.0, 0.05, 0.0},
        {"30 Hz off", 30.0, 0.0, 0.1, 2.0},
        {"-25 Hz off, drifting", -25.0, 40.0, 0.2, -1.0},
        {"in deep noise", 10.0, 0.0, 1.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        solkat::PhaseLoop mine(bw);
        nco_crcf theirs = nco_crcf_create(LIQUID_VCO);
        nco_crcf_pll_set_bandwidth(theirs, bw);
        mine.setPhase(static_cast<float>(c.startPhase));
        nco_crcf_set_phase(theirs, static_cast<float>(c.startPhase));
        uint32_t seed = 7;
        auto noise = [&] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(static_cast<double>(seed >> 8) / 16777216.0 - 0.5);
        };
        // how far each loop's output lies from the carrier's phase (0 when locked)
        double mineSq = 0.0, theirsSq = 0.0, apart = 0.0;
        int counted = 0;
        const int n = static_cast<int>(kRate);
        for (int i = 0; i < n; ++i) {
            const double t = i / kRate;
            const double phase = 2 * M_PI * (c.offsetHz * t + 0.5 * c.driftHzPerS * t * t) + 0.4;
            const cf x = cf(static_cast<float>(std::cos(phase)), static_cast<float>(std::sin(phase)))
                         + cf(static_cast<float>(c.noise) * noise(), static_cast<float>(c.noise) * noise());
            const cf a = mine.mixDown(x);
            mine.step(solkat::PhaseLoop::phaseOf(a));
            cf b;
            nco_crcf_mix_down(theirs, x, &b);
            nco_crcf_pll_step(theirs, std::arg(b));
            nco_crcf_step(theirs);
            apart = std::max(apart, std::fabs(std::remainder(static_cast<double>(std::arg(a) - std::arg(b)), 2 * M_PI)));
            if (i >= n / 10) {
                const cf clean = std::polar(1.0f, static_cast<float>(phase));
                const double em = std::arg(std::complex<double>(a * std::conj(x) * clean));
                const double et = std::arg(std::complex<double>(b * std::conj(x) * clean));
                mineSq += em * em;
                theirsSq += et * et;
                ++counted;
            }
        }
        nco_crcf_destroy(theirs);
        const double mineRms = std::sqrt(mineSq / counted), theirsRms = std::sqrt(theirsSq / counted);
        std::printf("%s: off the carrier by %.4f rad rms (liquid's loop %.4f), loops apart by %.1e rad at most\n",
                    c.name, mineRms, theirsRms, apart);
        EXPECT_LE(mineRms, 1.02 * theirsRms + 1e-4) << "no further off than liquid's loop";
        EXPECT_LT(apart, 0.05);
    }
}

}
