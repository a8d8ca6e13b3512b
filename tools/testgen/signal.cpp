#include "testgen/signal.h"

#include <cmath>

namespace testgen {

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

// Small deterministic Gaussian source (xorshift + Box-Muller), seeded per sample
// index so block-wise synthesis gives the same noise as one call.
double gaussian(uint64_t index, uint32_t seed, int lane)
{
    auto uniform = [](uint64_t x) {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        return (static_cast<double>(x >> 11) + 0.5) / 9007199254740992.0;
    };
    const uint64_t base = (index * 4 + static_cast<uint64_t>(lane) * 2) ^ (static_cast<uint64_t>(seed) << 40);
    const double u1 = uniform(base + 1);
    const double u2 = uniform(base + 2);
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(kTwoPi * u2);
}

// Phase in cycles, kept in [0, 1) so long recordings keep their precision.
double cycles(double hz, double t)
{
    const double c = hz * t;
    return c - std::floor(c);
}

// Whether the carrier is keyed off at time t.
bool keyed(const Signal& s, double t)
{
    if (s.keyOnSeconds < 0 && s.keyOffSeconds < 0)
        return false;
    return t < s.keyOnSeconds || (s.keyOffSeconds >= 0 && t >= s.keyOffSeconds);
}

}

std::vector<std::complex<float>> synthesize(const Signal& s, double sampleRate, uint64_t first, uint64_t frames)
{
    std::vector<std::complex<float>> out(frames);
    if (sampleRate <= 0)
        return out;
    for (uint64_t k = 0; k < frames; ++k) {
        const double t = static_cast<double>(first + k) / sampleRate;
        double mag = s.amplitude;
        double phase = kTwoPi * cycles(s.offsetHz, t);
        switch (s.modulation) {
        case Modulation::None:
            break;
        case Modulation::AM:
            mag *= (1.0 + s.depth * std::cos(kTwoPi * cycles(s.audioHz, t))) / (1.0 + s.depth);
            break;
        case Modulation::FM:
            phase += (s.audioHz > 0 ? s.deviationHz / s.audioHz : 0.0) * std::sin(kTwoPi * cycles(s.audioHz, t));
            break;
        case Modulation::USB:
            phase = kTwoPi * cycles(s.offsetHz + s.audioHz, t);
            break;
        case Modulation::LSB:
            phase = kTwoPi * cycles(s.offsetHz - s.audioHz, t);
            break;
        }
        if (keyed(s, t))
            mag = 0;
        double i = mag * std::cos(phase);
        double q = mag * std::sin(phase);
        if (s.noiseRms > 0) {
            const double sigma = s.noiseRms / std::sqrt(2.0);
            i += sigma * gaussian(first + k, s.noiseSeed, 0);
            q += sigma * gaussian(first + k, s.noiseSeed, 1);
        }
        out[k] = {static_cast<float>(i), static_cast<float>(q)};
    }
    return out;
}

}
