#pragma once
// The strongest tone of a block of audio samples: its frequency, amplitude
// and its SNR against everything else in the signal. Used by kavlor-wavtone
// and by the tests that measure demodulated audio.
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace wavtone {

struct Tone {
    double frequency = 0.0; // Hz
    double amplitude = 0.0;
    double snrDb = 0.0;     // tone against everything else in 100 Hz .. rate/2 (DC excluded)
};
struct Fit {
    double a = 0, b = 0, sum = 0;
    double power() const { return a * a + b * b; }
};

// Least-squares a cos + b sin at `cycles` per sample over x[from, from + n).
inline Fit fitSine(const std::vector<float>& x, size_t from, size_t n, double cycles)
{
    double sc = 0, ss = 0, scs = 0, sxc = 0, sxs = 0, sx = 0;
    const double w = 2.0 * M_PI * cycles;
    for (size_t i = 0; i < n; ++i) {
        const double cs = std::cos(w * static_cast<double>(i)), sn = std::sin(w * static_cast<double>(i));
        const double v = x[from + i];
        sc += cs * cs;
        ss += sn * sn;
        scs += cs * sn;
        sxc += v * cs;
        sxs += v * sn;
        sx += v;
    }
    const double det = sc * ss - scs * scs;
    Fit f;
    if (det != 0.0) {
        f.a = (sxc * ss - sxs * scs) / det;
        f.b = (sxs * sc - sxc * scs) / det;
    }
    f.sum = sx;
    return f;
}

// Measures the strongest tone of x[from, to): its frequency from the peak of a
// Hann-windowed spectrum (parabolic interpolation), then a least-squares fit
// of a sine at that frequency; whatever the fit leaves (DC and the band below
// 100 Hz excluded) is noise and distortion.
inline Tone measureTone(const std::vector<float>& x, int rate, size_t from, size_t to)
{
    Tone t;
    if (to > x.size() || to <= from + 16 || rate <= 0)
        return t;
    const size_t n = to - from;
    std::vector<float> in(n);
    fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
    for (size_t i = 0; i < n; ++i)
        in[i] = x[from + i] * static_cast<float>(0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n)));
    fftwf_plan p = fftwf_plan_dft_r2c_1d(static_cast<int>(n), in.data(), out, FFTW_ESTIMATE);
    fftwf_execute(p);
    const double binHz = static_cast<double>(rate) / static_cast<double>(n);
    std::vector<double> mag(n / 2 + 1);
    for (size_t k = 0; k < mag.size(); ++k)
        mag[k] = std::hypot(out[k][0], out[k][1]);
    fftwf_destroy_plan(p);
    fftwf_free(out);
    const size_t lowBin = static_cast<size_t>(100.0 / binHz) + 1;
    size_t peak = lowBin;
    for (size_t k = lowBin; k + 1 < mag.size(); ++k)
        if (mag[k] > mag[peak])
            peak = k;
    const double a = std::log(mag[peak - 1] + 1e-30), b = std::log(mag[peak] + 1e-30), c = std::log(mag[peak + 1] + 1e-30);
    const double den = a - 2.0 * b + c;
    const double delta = den != 0.0 ? 0.5 * (a - c) / den : 0.0;
    t.frequency = (static_cast<double>(peak) + delta) * binHz;
    // refine the frequency: the one whose fitted sine is strongest
    double lo = t.frequency - binHz, hi = t.frequency + binHz;
    const double phi = 0.5 * (std::sqrt(5.0) - 1.0);
    for (int it = 0; it < 40; ++it) {
        const double f1 = hi - phi * (hi - lo), f2 = lo + phi * (hi - lo);
        if (fitSine(x, from, n, f1 / rate).power() > fitSine(x, from, n, f2 / rate).power())
            hi = f2;
        else
            lo = f1;
    }
    t.frequency = 0.5 * (lo + hi);
    const Fit fit = fitSine(x, from, n, t.frequency / rate);
    const double A = fit.a, B = fit.b, w = 2.0 * M_PI * t.frequency / rate;
    const double sx = fit.sum;
    const double mean = sx / static_cast<double>(n);
    // residual, high-passed at 100 Hz by removing a moving average of 10 ms
    double tone = 0, rest = 0;
    const size_t win = static_cast<size_t>(rate / 100);
    std::vector<double> r(n);
    for (size_t i = 0; i < n; ++i) {
        const double fit = A * std::cos(w * static_cast<double>(i)) + B * std::sin(w * static_cast<double>(i));
        r[i] = x[from + i] - mean - fit;
        tone += fit * fit;
    }
    double run = 0;
    for (size_t i = 0; i < n; ++i) {
        run += r[i];
        if (i >= win)
            run -= r[i - win];
        const double avg = run / static_cast<double>(std::min(i + 1, win));
        rest += (r[i] - avg) * (r[i] - avg);
    }
    t.amplitude = std::hypot(A, B);
    t.snrDb = 10.0 * std::log10(tone / std::max(rest, 1e-30));
    return t;
}

}
