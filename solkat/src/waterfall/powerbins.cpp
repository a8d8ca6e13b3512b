#include "waterfall/powerbins.h"

#include <cmath>
#include <complex>
#include <cstdlib>
#include <fftw3.h>
#include <sys/mman.h>
#include <vector>

#include "common/fftplanner.h"

struct solkat_powerbins_s {
    int n = 0;
    const solkat::FftPlanSlot* plan = nullptr; // loaded per block: the measured plan replaces the estimate
    fftwf_complex* in = nullptr;
    fftwf_complex* out = nullptr;
    std::vector<float> window;
    float norm = 1.0f; // 1 / (sum of the window)^2: a full-scale tone on a bin reads 1.0
};

namespace {

void fillBlackmanHarris(std::vector<float>& w)
{
    const size_t n = w.size();
    if (n == 1) {
        w[0] = 1.0f;
        return;
    }
    constexpr double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
    const double step = 2.0 * M_PI / static_cast<double>(n); // periodic window: exact for spectral use
    // cos 2x and cos 3x from cos x: one cosine per sample, a third of the
    // time a long transform's first row waits for its window.
    for (size_t i = 0; i < n; ++i) {
        const double c = std::cos(step * static_cast<double>(i));
        const double c2 = 2.0 * c * c - 1.0;
        const double c3 = (4.0 * c * c - 3.0) * c;
        w[i] = static_cast<float>(a0 - a1 * c + a2 * c2 - a3 * c3);
    }
}

// A transform array of n complex samples, aligned as FFTW's own. Long ones
// start on a huge page and ask for huge pages: faulting in 8 MiB page by
// page costs the first row of a long transform tens of milliseconds.
fftwf_complex* transformArray(size_t n)
{
    constexpr size_t kHugePage = size_t(2) << 20;
    const size_t bytes = n * sizeof(fftwf_complex);
    void* p = nullptr;
    if (posix_memalign(&p, bytes >= kHugePage ? kHugePage : 64, bytes) != 0)
        return nullptr;
    if (bytes >= kHugePage)
        madvise(p, bytes / kHugePage * kHugePage, MADV_HUGEPAGE); // a hint: refused, pages stay small
    return static_cast<fftwf_complex*>(p);
}

}

solkat_powerbins solkat_powerbins_create(int _n)
{
    const solkat::FftPlanSlot* plan = solkat::fftPlanSlotForward(_n);
    if (!plan)
        return nullptr;
    auto q = new solkat_powerbins_s;
    q->n = _n;
    q->plan = plan;
    q->in = transformArray(static_cast<size_t>(_n));
    q->out = transformArray(static_cast<size_t>(_n));
    if (!q->in || !q->out) {
        solkat_powerbins_destroy(q);
        return nullptr;
    }
    q->window.resize(static_cast<size_t>(_n));
    fillBlackmanHarris(q->window);
    double sum = 0.0;
    for (float v : q->window)
        sum += v;
    q->norm = static_cast<float>(1.0 / (sum * sum));
    return q;
}

void solkat_powerbins_destroy(solkat_powerbins _q)
{
    if (!_q)
        return;
    std::free(_q->in);
    std::free(_q->out);
    delete _q;
}

int solkat_powerbins_length(solkat_powerbins _q)
{
    return _q ? _q->n : 0;
}

int solkat_powerbins_execute(solkat_powerbins _q, solkat::SampleWord _w, const uint8_t* _x, float* _power)
{
    if (!_q || !_x || !_power)
        return -1;
    const size_t n = static_cast<size_t>(_q->n);
    solkat::convertSamplesWindowed(_w, _x, n, _q->window.data(), reinterpret_cast<std::complex<float>*>(_q->in));
    fftwf_execute_dft(_q->plan->load(std::memory_order_acquire), _q->in, _q->out);

    // Bin k of the transform is frequency k (k < n - n/2) or k - n; place it
    // at (k + n/2) mod n so the row runs from the lowest frequency up.
    const size_t half = n / 2;
    const size_t positive = n - half;
    const float norm = _q->norm;
    const fftwf_complex* out = _q->out;
    for (size_t k = 0; k < positive; ++k)
        _power[half + k] = (out[k][0] * out[k][0] + out[k][1] * out[k][1]) * norm;
    for (size_t k = positive; k < n; ++k)
        _power[k - positive] = (out[k][0] * out[k][0] + out[k][1] * out[k][1]) * norm;
    return 0;
}
