#pragma once
// A member's recording, with or without its event: the station's complex
// envelope made on a 48 kHz grid (programme, paths, level, the carrier
// beside, noise bursts, background noise), then interpolated to the
// recording's rate and put at kCarrierHz. Both versions share every noise:
// the event alone tells them apart.
#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "amjudge/amfamily.h"

namespace amjudge {

class StationSignal {
public:
    StationSignal(const Member& m, bool withEvent) : m_(m), withEvent_(withEvent)
    {
        const auto n = static_cast<size_t>((kLeadSeconds + m.seconds + kTailSeconds) * kGridRate) + 2;
        programme(n);
        envelope(n);
        samples_ = static_cast<uint64_t>((kLeadSeconds + m.seconds + kTailSeconds) * m.rate);
        step_ = std::polar(1.0, 2.0 * M_PI * kCarrierHz / m.rate);
    }

    uint64_t samples() const { return samples_; }
    // The programme's largest modulation over the body (1 is full modulation).
    double modulationPeak() const { return modPeak_; }

    // The next up to n samples of the recording; returns how many.
    size_t fill(std::complex<float>* out, size_t n)
    {
        n = static_cast<size_t>(std::min<uint64_t>(n, samples_ - pos_));
        const double ratio = kGridRate / m_.rate;
        for (size_t i = 0; i < n; ++i, ++pos_) {
            const double g = static_cast<double>(pos_) * ratio;
            const auto k = static_cast<size_t>(g);
            const double f = g - static_cast<double>(k);
            const std::complex<double> e = env_[k] + f * (env_[k + 1] - env_[k]);
            out[i] = std::complex<float>(e * phasor_);
            phasor_ *= step_;
            if ((pos_ & 1023) == 0)
                phasor_ /= std::abs(phasor_);
        }
        return n;
    }

private:
    double bodyTime(size_t k) const { return static_cast<double>(k) / kGridRate - kLeadSeconds; }

    void programme(size_t n)
    {
        mod_.assign(n, 0.0);
        for (const ToneMod& t : m_.tones)
            for (size_t k = 0; k < n; ++k)
                mod_[k] += t.depth * std::cos(2.0 * M_PI * t.hz * bodyTime(k) + t.hz);
        if (m_.programme == Programme::Speech) {
            Draw d(m_.seed ^ 0x5EEC4ULL);
            // band noise with nothing left above 5 kHz (an 8-pole skirt is 35 dB down there)
            Butterworth hp(4, 300.0, kGridRate, true), lp(8, 3000.0, kGridRate, false);
            std::vector<double> v(n);
            double power = 0.0;
            for (size_t k = 0; k < n; ++k) {
                v[k] = lp.step(hp.step(d.gauss()));
                power += v[k] * v[k];
            }
            const double scale = m_.speechRms / std::sqrt(power / static_cast<double>(n));
            for (size_t k = 0; k < n; ++k)
                mod_[k] = std::clamp(v[k] * scale, -0.95, 0.95);
        }
        for (size_t k = static_cast<size_t>(kLeadSeconds * kGridRate); k < n; ++k)
            modPeak_ = std::max(modPeak_, std::fabs(mod_[k]));
    }

    double modAt(double k) const
    {
        const auto i = static_cast<size_t>(std::max(0.0, k));
        const double f = std::max(0.0, k) - static_cast<double>(i);
        return i + 1 < mod_.size() ? mod_[i] + f * (mod_[i + 1] - mod_[i]) : 0.0;
    }

    // The station over its paths, its level events applied.
    std::complex<double> station(size_t k) const
    {
        const double t = bodyTime(k), kd = static_cast<double>(k);
        const bool e = withEvent_;
        std::complex<double> s = 1.0 + modAt(kd);
        if (e && m_.r1 > 0.0)
            s += m_.r1 * std::polar(1.0 + modAt(kd - m_.tau1Ms * kGridRate / 1000.0), 2.0 * M_PI * m_.fadeHz * t + 1.0);
        if (e && m_.r2 > 0.0)
            s += m_.r2 * std::polar(1.0 + modAt(kd - m_.tau2Ms * kGridRate / 1000.0), 2.0 * M_PI * m_.fadeHz * m_.fade2Ratio * t + 2.0);
        double g = kCarrierAmp;
        const bool in = t >= m_.at && t < m_.at + m_.length;
        if (e && m_.event == Event::FlatFade)
            g *= std::pow(10.0, -m_.fadeDepthDb / 20.0 * (1.0 - std::cos(2.0 * M_PI * m_.fadeHz * t)) / 2.0);
        if (e && m_.event == Event::Step && t >= m_.at)
            g *= std::pow(10.0, m_.db / 20.0);
        if (e && m_.event == Event::Swell && in)
            g *= std::pow(10.0, m_.db / 20.0);
        if (e && ((m_.event == Event::Dropout && in) || (m_.event == Event::Ending && t >= m_.at)))
            g = 0.0;
        return g * s;
    }

    void envelope(size_t n)
    {
        env_.resize(n);
        Draw floor(m_.seed ^ 0xF1004ULL), bursts(m_.seed ^ 0xB0257ULL);
        const double sigma = kCarrierAmp * std::pow(10.0, kNoiseDbc / 20.0) * std::sqrt(kGridRate / 10000.0 / 2.0);
        const double burst = kCarrierAmp * std::pow(10.0, m_.db / 20.0);
        // complex noise within +-5 kHz; its rms is that of the white noise over the kept band
        Butterworth bi(4, 5000.0, kGridRate, false), bq(4, 5000.0, kGridRate, false);
        const double bandGain = std::sqrt(kGridRate / 10000.0 / 2.0);
        for (size_t k = 0; k < n; ++k) {
            const double t = bodyTime(k);
            std::complex<double> v = station(k) + sigma * std::complex<double>(floor.gauss(), floor.gauss());
            const std::complex<double> b(bi.step(bursts.gauss()), bq.step(bursts.gauss()));
            if (withEvent_ && m_.event == Event::Interferer && t >= m_.at && t < m_.at + m_.length)
                v += burst * std::polar(1.0, 2.0 * M_PI * m_.offsetHz * t);
            else if (withEvent_ && std::any_of(m_.bursts.begin(), m_.bursts.end(), [&](const Span& s) { return t >= s.from && t < s.to; }))
                v += burst * bandGain * b;
            env_[k] = v;
        }
    }

    Member m_;
    bool withEvent_;
    std::vector<double> mod_;
    double modPeak_ = 0.0;
    std::vector<std::complex<double>> env_;
    uint64_t samples_ = 0, pos_ = 0;
    std::complex<double> step_, phasor_ = 1.0;
};

}
