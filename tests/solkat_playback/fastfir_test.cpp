// The fast-convolution channel filter on its own: its output is the direct
// convolution with the taps, a block late as it says, whatever the lengths
// of the calls (in place or not), and a reset starts it over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "demod/fastfir.h"

namespace {

using cf = std::complex<float>;

struct FirCase {
    const char* name;
    size_t taps;
    std::vector<size_t> calls; // lengths of the execute calls, repeated to the end
    bool inPlace;
};

const FirCase kCases[] = {
    {"Taps256Blocks4096", 256, {4096}, false},
    {"Taps775OddBlocks", 775, {1, 7, 1000, 3, 5000, 1273}, false},
    {"Taps1201OneByOne", 1201, {1}, true},
    {"Taps4001InPlace", 4001, {2048, 777}, true},
};

// Deterministic, random-ish samples and taps.
std::vector<float> noise(size_t n, uint32_t seed)
{
    std::vector<float> v(n);
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

class FastFir : public ::testing::TestWithParam<FirCase> {};

TEST_P(FastFir, IsTheConvolutionABlockLate)
{
    const FirCase& c = GetParam();
    const std::vector<float> h = noise(c.taps, 7);
    const std::vector<float> raw = noise(2 * 12000, 11);
    std::vector<cf> x(raw.size() / 2);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = {raw[2 * i], raw[2 * i + 1]};

    solkat::solkat_ffir q = solkat::solkat_ffir_create(h.data(), h.size());
    ASSERT_NE(q, nullptr);
    const size_t late = solkat::solkat_ffir_latency(q);
    ASSERT_GT(late, 0u);
    for (int pass = 0; pass < 2; ++pass) { // the second after a reset
        std::vector<cf> y(x.size());
        std::vector<cf> scratch;
        size_t k = 0;
        for (size_t at = 0; at < x.size(); ++k) {
            const size_t n = std::min(c.calls[k % c.calls.size()], x.size() - at);
            if (c.inPlace) {
                std::copy(x.begin() + static_cast<long>(at), x.begin() + static_cast<long>(at + n), y.begin() + static_cast<long>(at));
                solkat::solkat_ffir_execute(q, y.data() + at, n, y.data() + at);
            } else {
                solkat::solkat_ffir_execute(q, x.data() + at, n, y.data() + at);
            }
            at += n;
        }
        double worst = 0.0;
        for (size_t i = 0; i < y.size(); ++i) {
            std::complex<double> want = 0.0;
            if (i >= late)
                for (size_t j = 0; j < h.size() && j <= i - late; ++j)
                    want += static_cast<double>(h[j]) * std::complex<double>(x[i - late - j]);
            worst = std::max(worst, std::abs(want - std::complex<double>(y[i])));
        }
        // float transforms of a few thousand points: errors near 1e-6 of the
        // output's size (about 1 here)
        EXPECT_LT(worst, 2e-5) << "pass " << pass;
        solkat::solkat_ffir_reset(q);
    }
    solkat::solkat_ffir_destroy(q);
}

INSTANTIATE_TEST_SUITE_P(Lengths, FastFir, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FirCase>& i) { return std::string(i.param.name); });

TEST(FastFir, RefusesWhatItCannotRun)
{
    const std::vector<float> h(8, 0.125f);
    EXPECT_EQ(solkat::solkat_ffir_create(nullptr, 8), nullptr); // no taps
    EXPECT_EQ(solkat::solkat_ffir_create(h.data(), 1), nullptr); // one tap needs no transform
    EXPECT_EQ(solkat::solkat_ffir_create(h.data(), (size_t{1} << 16) + 1), nullptr); // past the longest transform
}

}
