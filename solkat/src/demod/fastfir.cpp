#include "demod/fastfir.h"

#include <fftw3.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/fftplanner.h"

namespace solkat {

namespace {
// Shortest transform: the planner has the lengths from 1024 up planned before
// it measures any, so a create never waits for a measurement.
constexpr size_t kMinTransform = 1024;
constexpr size_t kMaxTaps = size_t{1} << 16;

fftwf_complex* transformArray(size_t n)
{
    auto* p = static_cast<fftwf_complex*>(fftwf_malloc(n * sizeof(fftwf_complex)));
    if (p)
        std::memset(p, 0, n * sizeof(fftwf_complex));
    return p;
}
}

struct solkat_ffir_s {
    size_t len = 0;   // taps
    size_t n = 0;     // transform length
    size_t block = 0; // new samples per transform: n - (len - 1)
    // Held for the filter's life, so that all its blocks use one plan (a
    // measured plan rounds differently from the estimate it replaces).
    fftwf_plan plan = nullptr;
    fftwf_complex* taps = nullptr;   // transform of the taps, over n
    fftwf_complex* window = nullptr; // len - 1 samples of history, then the block filling
    fftwf_complex* spectrum = nullptr;
    // Transform of the last block's filtered spectrum: its outputs, in
    // reverse order (a forward transform in place of the inverse), read out
    // while the next block fills.
    fftwf_complex* done = nullptr;
    size_t fill = 0; // samples of the block in window
};

solkat_ffir solkat_ffir_create(const float* h, size_t len)
{
    if (!h || len < 2 || len > kMaxTaps)
        return nullptr;
    size_t n = kMinTransform;
    while (n < 2 * len)
        n *= 2;
    const FftPlanSlot* slot = fftPlanSlotForward(static_cast<int>(n));
    if (!slot)
        return nullptr;
    auto* q = new solkat_ffir_s;
    q->len = len;
    q->n = n;
    q->block = n - (len - 1);
    q->plan = slot->load(std::memory_order_acquire);
    q->taps = transformArray(n);
    q->window = transformArray(n);
    q->spectrum = transformArray(n);
    q->done = transformArray(n);
    if (!q->taps || !q->window || !q->spectrum || !q->done) {
        solkat_ffir_destroy(q);
        return nullptr;
    }
    // the taps' transform, scaled by 1 / n for the transform back
    for (size_t k = 0; k < len; ++k)
        q->window[k][0] = h[k] / static_cast<float>(n);
    fftwf_execute_dft(q->plan, q->window, q->taps);
    solkat_ffir_reset(q);
    return q;
}

void solkat_ffir_destroy(solkat_ffir q)
{
    if (!q)
        return;
    fftwf_free(q->taps);
    fftwf_free(q->window);
    fftwf_free(q->spectrum);
    fftwf_free(q->done);
    delete q;
}

void solkat_ffir_reset(solkat_ffir q)
{
    if (!q)
        return;
    std::memset(q->window, 0, q->n * sizeof(fftwf_complex));
    std::memset(q->done, 0, q->n * sizeof(fftwf_complex));
    q->fill = 0;
}

size_t solkat_ffir_latency(solkat_ffir q)
{
    return q ? q->block : 0;
}

namespace {

// Filters the full block in the window: done[n - (len - 1) - i] is the
// output for block sample i.
void runBlock(solkat_ffir q)
{
    fftwf_execute_dft(q->plan, q->window, q->spectrum);
    float* s = &q->spectrum[0][0];
    const float* t = &q->taps[0][0];
    for (size_t k = 0; k < 2 * q->n; k += 2) {
        const float re = s[k] * t[k] - s[k + 1] * t[k + 1];
        const float im = s[k] * t[k + 1] + s[k + 1] * t[k];
        s[k] = re;
        s[k + 1] = im;
    }
    fftwf_execute_dft(q->plan, q->spectrum, q->done);
    // the block's last len - 1 samples are the next one's history
    std::memmove(q->window, q->window + q->block, (q->len - 1) * sizeof(fftwf_complex));
}

}

void solkat_ffir_execute(solkat_ffir q, const std::complex<float>* x, size_t n, std::complex<float>* y)
{
    if (!q)
        return;
    const size_t history = q->len - 1;
    for (size_t at = 0; at < n;) {
        const size_t m = std::min(n - at, q->block - q->fill);
        std::memcpy(q->window + history + q->fill, x + at, m * sizeof(fftwf_complex));
        // the last block's outputs, as the samples a block later come in
        const fftwf_complex* from = q->done + (q->block - q->fill);
        for (size_t i = 0; i < m; ++i)
            y[at + i] = {from[-static_cast<std::ptrdiff_t>(i)][0], from[-static_cast<std::ptrdiff_t>(i)][1]};
        q->fill += m;
        at += m;
        if (q->fill == q->block) {
            runBlock(q);
            q->fill = 0;
        }
    }
}

}
