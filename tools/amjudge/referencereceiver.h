#pragma once
// A plain AM/SAM receiver, the floor the library's audio is judged against:
// the recording mixed to the carrier and decimated to about 48 kHz, a
// channel filter of +-5.2 kHz, a noise blanker, the detector (AM: the
// envelope |x|; SAM: the in-phase output of a 2nd-order PLL), a carrier AGC
// (gain from the detector output low-passed, attack 2 ms, hang 500 ms, a
// rise of 60 dB per decay time, the library's threshold and slope law) and
// a one-pole 30 Hz DC cut. Its audio runs 10 ms behind the carrier level,
// so a rise is caught before it plays (less than the 12 ms the judge allows).
#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "agc/agc.h"
#include "amjudge/butterworth.h"
#include "common/calibration.h"

namespace amjudge {

class ReferenceReceiver {
public:
    ReferenceReceiver(double inRate, double carrierHz, bool sam, const solkat::AgcParams& agc)
        : sam_(sam), agc_(agc), decim_(std::max(1, static_cast<int>(std::lround(inRate / 48000.0)))),
          rate_(inRate / decim_), levelFilter_(4, 20.0, rate_, false)
    {
        mixStep_ = std::polar(1.0, -2.0 * M_PI * carrierHz / inRate);
        // Aliases must stay off the channel: the stop band starts where the
        // output rate folds onto 5.5 kHz.
        const int k = decim_ > 1 ? static_cast<int>(std::ceil(5.5 * inRate / (rate_ - 13500.0) / (2 * decim_))) + 1 : 0;
        decimTaps_ = decim_ > 1 ? lowPass(2 * decim_ * k + 1, 8000.0 / inRate) : std::vector<float>{1.0f};
        decimDelay_ = k;
        channelTaps_ = lowPass(2 * (static_cast<int>(5.5 * rate_ / 1500.0) / 2) + 1, 5200.0 / rate_);
        channelDelay_ = channelTaps_.size() / 2;
        aheadSamples_ = static_cast<size_t>(std::lround(0.010 * rate_));
        const double t = 1.0 / rate_, wn = 2.0 * M_PI * 30.0 * t;
        kp_ = 2.0 * 0.707 * wn;
        ki_ = wn * wn;
        nbAvg_ = 1.0 - std::exp(-t / 0.020);
        attack_ = 1.0 - std::exp(-t / 0.002);
        riseDbPerSample_ = 60.0 / (agc.decayMs * 1e-3 * rate_);
        hangSamples_ = agc.hang ? static_cast<long>(0.5 * rate_) : 0;
        dcPole_ = std::exp(-2.0 * M_PI * 30.0 * t);
    }

    double rate() const { return rate_; }

    void push(const std::complex<float>* x, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            mixed_.push_back(std::complex<float>(std::complex<double>(x[i]) * phasor_));
            phasor_ *= mixStep_;
            if ((++inCount_ & 1023) == 0)
                phasor_ /= std::abs(phasor_);
            if ((inCount_ - 1) % decim_ == 0)
                channel(fir(mixed_, decimTaps_));
        }
        if (mixed_.size() > 4 * decimTaps_.size() + 4096)
            mixed_.erase(mixed_.begin(), mixed_.end() - static_cast<long>(decimTaps_.size()));
    }

    // Sample k stands for recording time k / rate(): the filters' delays taken off.
    std::vector<float> audio() const
    {
        const size_t drop = std::min(audio_.size(), decimDelay_ + channelDelay_ + aheadSamples_);
        return std::vector<float>(audio_.begin() + static_cast<long>(drop), audio_.end());
    }

private:
    static std::vector<float> lowPass(size_t taps, double cycles)
    {
        std::vector<float> h(taps);
        double sum = 0.0;
        const double mid = static_cast<double>(taps - 1) / 2.0;
        for (size_t i = 0; i < taps; ++i) {
            const double u = static_cast<double>(i) - mid, w = 2.0 * M_PI * static_cast<double>(i) / (taps - 1.0);
            const double sinc = u == 0.0 ? 2.0 * cycles : std::sin(2.0 * M_PI * cycles * u) / (M_PI * u);
            h[i] = static_cast<float>(sinc * (0.42 - 0.5 * std::cos(w) + 0.08 * std::cos(2.0 * w)));
            sum += h[i];
        }
        for (float& v : h)
            v = static_cast<float>(v / sum);
        return h;
    }

    // The newest output of taps h over the last of x (zeros before its start).
    static std::complex<float> fir(const std::vector<std::complex<float>>& x, const std::vector<float>& h)
    {
        std::complex<float> s = 0.0f;
        const size_t n = std::min(x.size(), h.size());
        for (size_t i = 0; i < n; ++i)
            s += x[x.size() - 1 - i] * h[i];
        return s;
    }

    void channel(std::complex<float> v)
    {
        chan_.push_back(v);
        if (chan_.size() > 4 * channelTaps_.size() + 4096)
            chan_.erase(chan_.begin(), chan_.end() - static_cast<long>(channelTaps_.size()));
        audioOut(detect(blank(fir(chan_, channelTaps_))));
    }

    // Holds the last clean sample over an impulse 4 times the mean level,
    // for 2 ms at most; then lets 20 ms through, so a step up is followed.
    std::complex<float> blank(std::complex<float> v)
    {
        const double m = std::abs(v);
        if (nbMean_ > 0.0 && m > 4.0 * nbMean_ && blanked_ < 0.002 * rate_ && passing_ <= 0) {
            ++blanked_;
            return held_;
        }
        if (blanked_ >= 0.002 * rate_)
            passing_ = static_cast<long>(0.020 * rate_);
        blanked_ = 0;
        --passing_;
        nbMean_ = nbMean_ > 0.0 ? nbMean_ + nbAvg_ * (m - nbMean_) : m;
        held_ = v;
        return v;
    }

    double detect(std::complex<float> v)
    {
        if (!sam_)
            return std::abs(v);
        const std::complex<double> y = std::complex<double>(v) * std::polar(1.0, -theta_);
        const double err = std::atan2(y.imag(), y.real());
        freq_ += ki_ * err;
        theta_ = std::remainder(theta_ + freq_ + kp_ * err, 2.0 * M_PI);
        return y.real();
    }

    void audioOut(double d)
    {
        const double level = levelFilter_.step(d);
        // the detector's own peak guards the gain where the level lags a rise
        const double seen = std::max({level, std::fabs(d) / 2.0, 1e-12});
        const double wantDb = wantedGainDb(20.0 * std::log10(seen) + solkat::kDbmAtFullScale);
        if (!gainSet_) {
            gainDb_ = wantDb;
            gainSet_ = true;
        } else if (wantDb < gainDb_ + 1.0 && hangSamples_ > 0) {
            hangLeft_ = hangSamples_;
        }
        if (wantDb < gainDb_)
            gainDb_ += attack_ * (wantDb - gainDb_);
        else if (--hangLeft_ <= 0)
            gainDb_ = std::min(wantDb, gainDb_ + riseDbPerSample_);
        delayed_.push_back(d);
        const double a = delayed_.size() > aheadSamples_ ? delayed_[delayed_.size() - 1 - aheadSamples_] : 0.0;
        if (delayed_.size() > 4096 + aheadSamples_)
            delayed_.erase(delayed_.begin(), delayed_.end() - static_cast<long>(aheadSamples_ + 1));
        const double g = std::pow(10.0, (agc_.on ? gainDb_ : agc_.manualDb) / 20.0) * a;
        dcOut_ = dcPole_ * (dcOut_ + g - dcIn_);
        dcIn_ = g;
        audio_.push_back(static_cast<float>(std::clamp(dcOut_, -1.0, 1.0)));
    }

    // The library's law: the output at -6 dBFS at the threshold, rising by
    // `slope` dB over the 100 dB above it.
    double wantedGainDb(double levelDbm) const
    {
        const double level = std::max(levelDbm, agc_.thresholdDbm);
        return solkat::kAgcTargetDbfs + agc_.slopeDb * (level - agc_.thresholdDbm) / 100.0 -
               (level - solkat::kDbmAtFullScale);
    }

    bool sam_;
    solkat::AgcParams agc_;
    int decim_;
    double rate_;
    Butterworth levelFilter_;
    std::complex<double> mixStep_, phasor_ = 1.0;
    uint64_t inCount_ = 0;
    std::vector<float> decimTaps_, channelTaps_;
    size_t decimDelay_ = 0, channelDelay_ = 0, aheadSamples_ = 0;
    std::vector<std::complex<float>> mixed_, chan_;
    double nbMean_ = 0.0, nbAvg_;
    long blanked_ = 0, passing_ = 0;
    std::complex<float> held_ = 0.0f;
    double kp_, ki_, theta_ = 0.0, freq_ = 0.0;
    double attack_, riseDbPerSample_, gainDb_ = 0.0, dcPole_, dcIn_ = 0.0, dcOut_ = 0.0;
    bool gainSet_ = false;
    long hangSamples_, hangLeft_ = 0;
    std::vector<double> delayed_;
    std::vector<float> audio_;
};

}
