// The mirror images on their own: made from the samples after a point c of
// a longer signal, the images before c are that signal's own samples there,
// for steady components of any frequency and level side by side (a strong
// station and a weak tone 70 dB under it, between bins), and noise comes
// out at its level; whatever the lengths of the calls. A mirror given back
// and taken again by the next run makes what a new one makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "demod/mirrorimages.h"

namespace {

using cf = std::complex<float>;

struct Tone {
    double amplitude;
    double cycles; // per sample
    double phase;  // [rad] at sample 0
};

struct ImageCase {
    const char* name;
    size_t length;           // the block's
    uint64_t count;          // images
    std::vector<Tone> tones;
    double noise;            // rms of I and Q
    size_t call;             // samples per execute call (at most half the length)
};

const ImageCase kCases[] = {
    {"StrongAndWeakBetweenBins", 1024, 5000, {{0.7, 0.1234567, 1.0}, {0.0002, -0.2718281, -2.0}}, 0.0, 512},
    {"CloseTones", 4096, 20000, {{0.5, 0.0501, 0.3}, {0.01, 0.0501 + 6.5 / 4096, 2.5}}, 0.0, 300},
    {"NoiseUnderATone", 2048, 9000, {{0.3, -0.31, 0.0}}, 0.01, 1024},
    {"NoiseAlone", 1024, 12000, {}, 0.1, 77},
};

// n samples of the case's signal.
std::vector<cf> signal(const ImageCase& c, size_t n)
{
    std::vector<cf> x(n);
    uint32_t seed = 12345;
    auto uniform = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    };
    for (size_t t = 0; t < n; ++t) {
        std::complex<double> v = 0.0;
        for (const Tone& tone : c.tones)
            v += std::polar(tone.amplitude, 2 * M_PI * tone.cycles * static_cast<double>(t) + tone.phase);
        const double k = c.noise * std::sqrt(12.0);
        const double i = uniform() * k;
        v += std::complex<double>(i, uniform() * k);
        x[t] = cf(v);
    }
    return x;
}

double power(const std::vector<cf>& x, size_t from, size_t to)
{
    double p = 0.0;
    for (size_t i = from; i < to; ++i)
        p += std::norm(x[i]);
    return p / static_cast<double>(to - from);
}

class MirrorImages : public ::testing::TestWithParam<ImageCase> {};

TEST_P(MirrorImages, ContinueTheSignalBeforeThePoint)
{
    const ImageCase& c = GetParam();
    solkat::solkat_mirror q = solkat::solkat_mirror_create(c.length);
    ASSERT_NE(q, nullptr);
    const auto n = static_cast<int64_t>(c.length);
    const auto lead = static_cast<int64_t>(solkat::solkat_mirror_lead(q));
    const auto input = static_cast<int64_t>(solkat::solkat_mirror_input(q, c.count));
    // c (here `edge`) far enough in for the reflections of all the images
    const int64_t edge = static_cast<int64_t>(c.count) + lead + n;
    const std::vector<cf> x = signal(c, static_cast<size_t>(edge + n + lead + input + n));
    // the block from the edge on, its middle c' the reflection point
    solkat::solkat_mirror_begin(q, c.count);
    solkat::solkat_mirror_block(q, x.data() + edge, c.length, 0);
    const int64_t twice = 2 * edge + n;
    const int64_t firstImage = edge - static_cast<int64_t>(c.count);
    // the reflected stream starts a lead before the first image: the
    // samples from its reflection down, in calls of c.call
    const int64_t hi = twice - (firstImage - lead), lo = hi - input + 1;
    std::vector<cf> images;
    for (int64_t top = hi; top >= lo;) {
        const int64_t at = std::max(lo, top + 1 - static_cast<int64_t>(c.call));
        size_t made = 0;
        const cf* y = solkat::solkat_mirror_execute(q, x.data() + at, static_cast<size_t>(top + 1 - at), &made);
        images.insert(images.end(), y, y + made);
        top = at - 1;
    }
    solkat::solkat_mirror_destroy(q);
    ASSERT_EQ(images.size(), c.count);
    // the truth before the edge beside the images
    std::vector<cf> error(c.count), truth(c.count);
    for (size_t i = 0; i < c.count; ++i) {
        truth[i] = x[static_cast<size_t>(firstImage) + i];
        error[i] = images[i] - truth[i];
    }
    const double signalPower = power(truth, 0, c.count);
    const double tonePower = [&c] {
        double p = 0.0;
        for (const Tone& t : c.tones)
            p += t.amplitude * t.amplitude;
        return p;
    }();
    const double noisePower = 2.0 * c.noise * c.noise;
    const double errorDb = 10.0 * std::log10(power(error, 0, c.count) / signalPower);
    const double levelDb = 10.0 * std::log10(power(images, 0, c.count) / signalPower);
    std::printf("%s: images' error %.1f dB of the signal, their level %+.2f dB\n", c.name, errorDb, levelDb);
    EXPECT_NEAR(levelDb, 0.0, 0.2);
    // what is steady comes back; noise, being new, is all error
    const double expectedDb = 10.0 * std::log10((2.0 * noisePower + 1e-9 * tonePower) / signalPower);
    EXPECT_LE(errorDb, std::max(expectedDb + 1.0, -70.0));
}

INSTANTIATE_TEST_SUITE_P(Cases, MirrorImages, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ImageCase>& i) { return i.param.name; });

// A mirror given back keeps its buffers as its last set left them. Taken
// again, it makes from a block given only in part (a recording shorter than
// the block) exactly the images a new mirror makes.
TEST(MirrorImagesTakenAgain, MakeWhatANewOneMakes)
{
    const ImageCase& c = kCases[2];
    constexpr uint64_t kCount = 3000;
    const std::vector<cf> x = signal(c, 20000);
    auto images = [&](solkat::solkat_mirror q, size_t blockFrom, size_t given, size_t offset) {
        solkat::solkat_mirror_begin(q, kCount);
        solkat::solkat_mirror_block(q, x.data() + blockFrom, given, offset);
        std::vector<cf> y;
        const size_t input = static_cast<size_t>(solkat::solkat_mirror_input(q, kCount));
        for (size_t at = 0; at < input; at += c.call) {
            size_t made = 0;
            const size_t m = std::min(c.call, input - at);
            const cf* out = solkat::solkat_mirror_execute(q, x.data() + 10000 + at, m, &made);
            y.insert(y.end(), out, out + made);
        }
        return y;
    };
    solkat::solkat_mirror fresh = solkat::solkat_mirror_create(c.length);
    ASSERT_NE(fresh, nullptr);
    const std::vector<cf> want = images(fresh, 3000, 700, 500);
    solkat::solkat_mirror_destroy(fresh);
    solkat::solkat_mirror used = solkat::solkat_mirror_take(c.length);
    ASSERT_NE(used, nullptr);
    images(used, 6000, c.length, 0); // a whole block of other samples
    solkat::solkat_mirror_keep(used);
    solkat::solkat_mirror again = solkat::solkat_mirror_take(c.length);
    EXPECT_EQ(again, used) << "not the mirror given back";
    const std::vector<cf> got = images(again, 3000, 700, 500);
    solkat::solkat_mirror_keep(again);
    ASSERT_EQ(got.size(), kCount);
    EXPECT_TRUE(got == want) << "the images differ from a new mirror's";
}

}
