#pragma once
// The last 65,536 channel samples of the sound playback, carrier reference at
// 0 Hz, and the fine spectrum made from them on request (GUI thread). The
// playback worker appends a block at a time under the lock; the FFT runs on
// a copy outside it.
#include <complex>
#include <cstdint>
#include <mutex>
#include <vector>

namespace solkat {

class CarrierTap {
public:
    static constexpr size_t kBins = 65536;

    CarrierTap();
    ~CarrierTap();
    CarrierTap(const CarrierTap&) = delete;
    CarrierTap& operator=(const CarrierTap&) = delete;

    // A new run: forget the samples; rate [Hz] of what follows, centre and
    // carrier [Hz] for the frequency terms.
    void restart(double rate, double centreHz, double carrierOffsetHz);
    void append(const std::complex<float>* x, size_t n);
    // Levels in dBm of kBins bins in FFT order, bin k at carrier - k * span / kBins
    // (offsets grow toward lower frequencies); bins = count the caller holds.
    void spectrum(int64_t bins, double* levels, double* term1, double* term2, double* span);
    void clear();

private:
    std::mutex mutex_;
    std::vector<std::complex<float>> ring_;
    size_t pos_ = 0;
    size_t filled_ = 0;
    double rate_ = 0.0, centre_ = 0.0, offset_ = 0.0;

    std::mutex fftMutex_;
    void* in_ = nullptr;  // fftwf_complex[kBins]
    void* out_ = nullptr; // fftwf_complex[kBins]
};

}
