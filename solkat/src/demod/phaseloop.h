#pragma once
// SAM's carrier loop: an oscillator whose phase and frequency a
// second-order loop pulls onto the carrier (phase gain sqrt(bw), frequency
// gain bw, bw the loop's bandwidth in cycles per sample), or, while it
// acquires a carrier, that takes each sample's phase and pulls only its
// frequency, or that coasts at the frequency it holds. Inline, with the
// phase in 32-bit fixed point (it wraps exactly) and short polynomials for
// its sine and cosine and for a sample's phase: the loop runs once per
// channel sample.
#include <cmath>
#include <complex>
#include <cstdint>

#include "common/lanes.h"

namespace solkat {

class PhaseLoop {
public:
    explicit PhaseLoop(double bandwidth = 0.0)
        : alpha_(static_cast<float>(bandwidth)), beta_(static_cast<float>(std::sqrt(bandwidth)))
    {
    }

    // The loop's bandwidth from here on, its phase and frequency kept.
    void setBandwidth(double bandwidth)
    {
        alpha_ = static_cast<float>(bandwidth);
        beta_ = static_cast<float>(std::sqrt(bandwidth));
    }

    void reset()
    {
        phase_ = 0;
        frequency_ = 0;
    }
    // [radians]; any value, taken modulo 2 pi
    void setPhase(float radians) { phase_ = fixed(radians); }

    // x turned back by the oscillator's phase
    std::complex<float> mixDown(std::complex<float> x) const
    {
        float c, s;
        sinCos(phase_, c, s);
        return {x.real() * c + x.imag() * s, x.imag() * c - x.real() * s};
    }
    // One step of the loop with the phase error e [radians], then on by a sample.
    void step(float e)
    {
        frequency_ += static_cast<uint32_t>(static_cast<int32_t>(e * alpha_ * kPerRadian));
        phase_ += static_cast<uint32_t>(static_cast<int32_t>(e * beta_ * kPerRadian)) + frequency_;
    }

    // On by a sample at the frequency it holds, its phase left as it is.
    void coast() { phase_ += frequency_; }
    // As coast, the phase turned by `radians` besides (less than half a turn).
    void coastTurning(float radians)
    {
        phase_ += static_cast<uint32_t>(static_cast<int32_t>(radians * kPerRadian)) + frequency_;
    }
    // [radians per sample]
    float frequency() const { return static_cast<float>(static_cast<int32_t>(frequency_)) / kPerRadian; }
    void setFrequency(float radians) { frequency_ = static_cast<uint32_t>(static_cast<int32_t>(radians * kPerRadian)); }

    // One step of a loop that takes the sample's phase as it is ([radians],
    // -pi to pi) and moves the frequency by `pull` [radians per sample]: a
    // frequency-locked loop. Its phase is then the sample's alone, whatever
    // came before.
    void acquire(float phase, float pull)
    {
        frequency_ += static_cast<uint32_t>(static_cast<int32_t>(pull * kPerRadian));
        phase_ = static_cast<uint32_t>(static_cast<int64_t>(phase * kPerRadianD)) + frequency_;
    }

    // arg(v) within 1e-5 radians; 0 for v = 0
    static float phaseOf(std::complex<float> v)
    {
        const float ax = std::fabs(v.real()), ay = std::fabs(v.imag());
        const float hi = ax > ay ? ax : ay, lo = ax > ay ? ay : ax;
        if (hi == 0.0f)
            return 0.0f;
        const float a = lo / hi, s = a * a;
        float r = a * (0.9998660f + s * (-0.3302995f + s * (0.1801410f + s * (-0.0851330f + s * 0.0208351f))));
        if (ay > ax)
            r = 1.57079637f - r;
        if (v.real() < 0.0f)
            r = 3.14159274f - r;
        return v.imag() < 0.0f ? -r : r;
    }

private:
    static constexpr double kPerRadianD = 2147483648.0 / M_PI; // 2^31 / pi
    static constexpr float kPerRadian = static_cast<float>(kPerRadianD);

    static uint32_t fixed(float radians)
    {
        const double turns = static_cast<double>(radians) / (2.0 * M_PI);
        return static_cast<uint32_t>(static_cast<int64_t>(std::llround((turns - std::floor(turns)) * 4294967296.0)));
    }
    // cos and sin of a fixed-point phase: the nearest quarter turn, and
    // polynomials within an eighth of a turn of it (errors below 4e-7, the
    // largest at the eighth's edges, where the first term the series leaves
    // out is 3.1e-7)
    static void sinCos(uint32_t phase, float& c, float& s)
    {
        const uint32_t quarter = (phase + (1u << 29)) >> 30;
        const auto rest = static_cast<int32_t>(phase - (quarter << 30));
        const float t = static_cast<float>(rest) * static_cast<float>(M_PI / 2147483648.0);
        const float t2 = t * t;
        // the cosine's series in the first lane, the sine's over t in the
        // second, both by Horner's rule at once: each lane's sums and
        // products are the series' own, in its order (adding -0 to the sine
        // leaves it as it is)
        const Float4 u = {t2, t2, t2, t2};
        Float4 p = u * Float4{1.0f / 40320, -1.0f / 5040, 0.0f, 0.0f} + Float4{-1.0f / 720, 1.0f / 120, 0.0f, 0.0f};
        p = p * u + Float4{1.0f / 24, -1.0f / 6, 0.0f, 0.0f};
        p = p * u + Float4{-0.5f, 1.0f, 0.0f, 0.0f};
        p = p * Float4{t2, t, 0.0f, 0.0f} + Float4{1.0f, -0.0f, 0.0f, 0.0f};
        const float cs = p[0], sn = p[1];
        switch (quarter & 3u) {
        case 0: c = cs; s = sn; break;
        case 1: c = -sn; s = cs; break;
        case 2: c = -cs; s = -sn; break;
        default: c = sn; s = -cs; break;
        }
    }

    uint32_t phase_ = 0, frequency_ = 0;
    float alpha_, beta_;
};

}
