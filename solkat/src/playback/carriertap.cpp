#include "playback/carriertap.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>

#include "common/calibration.h"
#include "common/fftplanner.h"

namespace solkat {

CarrierTap::CarrierTap()
    : ring_(kBins)
{
    in_ = fftwf_malloc(sizeof(fftwf_complex) * kBins);
    out_ = fftwf_malloc(sizeof(fftwf_complex) * kBins);
}

CarrierTap::~CarrierTap()
{
    fftwf_free(in_);
    fftwf_free(out_);
}

void CarrierTap::restart(double rate, double centreHz, double carrierOffsetHz)
{
    std::lock_guard<std::mutex> lock(mutex_);
    pos_ = filled_ = 0;
    rate_ = rate;
    centre_ = centreHz;
    offset_ = carrierOffsetHz;
}

void CarrierTap::clear()
{
    restart(0.0, 0.0, 0.0);
}

void CarrierTap::append(const std::complex<float>* x, size_t n)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (n > kBins) {
        x += n - kBins;
        n = kBins;
    }
    for (size_t i = 0; i < n; ++i) {
        ring_[pos_] = x[i];
        pos_ = (pos_ + 1) % kBins;
    }
    filled_ = std::min(kBins, filled_ + n);
}

void CarrierTap::spectrum(int64_t bins, double* levels, double* term1, double* term2, double* span)
{
    std::lock_guard<std::mutex> fftLock(fftMutex_);
    auto* in = static_cast<fftwf_complex*>(in_);
    size_t filled;
    double rate;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        filled = filled_;
        rate = rate_;
        if (term1)
            *term1 = centre_;
        if (term2)
            *term2 = offset_;
        // the samples held so far, oldest first, under a Hann window of their
        // length; the rest of the transform is zero (finer interpolation)
        const size_t first = (pos_ + kBins - filled) % kBins;
        for (size_t i = 0; i < filled; ++i) {
            const float w = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * M_PI * (static_cast<double>(i) + 0.5) / static_cast<double>(filled)));
            const std::complex<float> v = ring_[(first + i) % kBins];
            in[i][0] = v.real() * w;
            in[i][1] = v.imag() * w;
        }
        for (size_t i = filled; i < kBins; ++i)
            in[i][0] = in[i][1] = 0.0f;
    }
    if (span)
        *span = rate > 0.0 ? rate : static_cast<double>(kBins);
    if (!levels || bins <= 0)
        return;
    const size_t count = std::min<size_t>(static_cast<size_t>(bins), kBins);
    const fftwf_plan plan = filled > 0 ? fftPlanForward(static_cast<int>(kBins)) : nullptr;
    if (!plan) {
        std::fill(levels, levels + count, kFloorDbm);
        return;
    }
    fftwf_execute_dft(plan, in, static_cast<fftwf_complex*>(out_));
    const auto* out = static_cast<const fftwf_complex*>(out_);
    // a full-scale tone reads 0 dBFS: the Hann window's sum is filled / 2
    const double norm = 1.0 / (0.25 * static_cast<double>(filled) * static_cast<double>(filled));
    for (size_t k = 0; k < count; ++k) {
        const size_t j = (kBins - k) % kBins;
        const double p = (static_cast<double>(out[j][0]) * out[j][0] + static_cast<double>(out[j][1]) * out[j][1]) * norm;
        levels[k] = dbmFromPower(p);
    }
}

}
