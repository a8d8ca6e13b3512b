#include "demod/firfilter.h"

#include <complex>
#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "demod/kernelclones.h"

namespace solkat {

namespace {
constexpr size_t kPad = 8; // floats of zero taps so the vector loop needs no tail
}

struct solkat_fir_s {
    size_t len = 0;        // taps
    size_t maxBlock = 0;
    size_t span = 0;       // floats the vector loop reads per output (2 len rounded up to kPad)
    std::vector<float> taps; // reversed, doubled, zero-padded
    std::vector<float> window; // (len - 1 + maxBlock) complex samples + kPad floats
};

namespace {

double kaiserBeta(double stopDb)
{
    if (stopDb > 50.0)
        return 0.1102 * (stopDb - 8.7);
    if (stopDb > 21.0)
        return 0.5842 * std::pow(stopDb - 21.0, 0.4) + 0.07886 * (stopDb - 21.0);
    return 0.0;
}

// Modified Bessel function of the first kind, order 0, by its power series.
double besselI0(double x)
{
    const double q = 0.25 * x * x;
    double term = 1.0, sum = 1.0;
    for (int k = 1; k < 500 && term > 1e-17 * sum; ++k) {
        term *= q / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

}

void kaiserTaps(size_t n, double fc, double stopDb, float* h)
{
    const double beta = kaiserBeta(stopDb);
    const double i0Beta = besselI0(beta);
    const double half = 0.5 * static_cast<double>(n - 1);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) - half;
        const double x = 2.0 * fc * t;
        const double sinc = x == 0.0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
        const double r = 2.0 * t / static_cast<double>(n);
        const double w = besselI0(beta * std::sqrt(std::max(0.0, 1.0 - r * r))) / i0Beta;
        h[i] = static_cast<float>(sinc * w);
    }
}

std::vector<float> lowpassTaps(double pass, double stop, double stopDb, size_t maxLen)
{
    const double df = std::max(stop - pass, 1e-4);
    size_t n = estimate_req_filter_len(static_cast<float>(df), static_cast<float>(stopDb));
    n = std::clamp<size_t>(n, 5, maxLen) | 1u;
    std::vector<float> h(n);
    kaiserTaps(n, 0.5 * (pass + stop), stopDb, h.data());
    float sum = 0.0f;
    for (float v : h)
        sum += v;
    if (sum != 0.0f)
        for (float& v : h)
            v /= sum;
    return h;
}

solkat_fir solkat_fir_create(const float* h, size_t len, size_t maxBlock)
{
    if (!h || len == 0 || maxBlock == 0)
        return nullptr;
    auto* q = new solkat_fir_s;
    q->len = len;
    q->maxBlock = maxBlock;
    q->span = (2 * len + kPad - 1) / kPad * kPad;
    q->taps.assign(q->span, 0.0f);
    for (size_t k = 0; k < len; ++k)
        q->taps[2 * k] = q->taps[2 * k + 1] = h[len - 1 - k];
    q->window.assign(2 * (len - 1 + maxBlock) + q->span, 0.0f);
    return q;
}

void solkat_fir_destroy(solkat_fir q)
{
    delete q;
}

void solkat_fir_reset(solkat_fir q)
{
    if (q)
        std::fill(q->window.begin(), q->window.end(), 0.0f);
}

namespace {
// out[i] = sum over the window from sample i of taps * window, a complex
// sample per two floats; `span` is a multiple of 8.
SOLKAT_KERNEL
void firRun(const float* __restrict w, const float* __restrict t, size_t span, size_t n, float* __restrict out)
{
    for (size_t i = 0; i < n; ++i) {
        const float* wi = w + 2 * i;
        v8f a = {};
        for (size_t j = 0; j < span; j += 8) {
            v8f s, h;
            std::memcpy(&s, wi + j, 32);
            std::memcpy(&h, t + j, 32);
            a += s * h;
        }
        out[2 * i] = (a[0] + a[4]) + (a[2] + a[6]);
        out[2 * i + 1] = (a[1] + a[5]) + (a[3] + a[7]);
    }
}
}

void solkat_fir_execute(solkat_fir q, const std::complex<float>* x, size_t n, std::complex<float>* y)
{
    if (!q || n == 0)
        return;
    n = std::min(n, q->maxBlock);
    float* w = q->window.data();
    const size_t hist = 2 * (q->len - 1);
    std::memcpy(w + hist, x, n * sizeof(std::complex<float>));
    firRun(w, q->taps.data(), q->span, n, reinterpret_cast<float*>(y));
    // keep the last len - 1 samples as the next block's history
    std::memmove(w, w + 2 * n, hist * sizeof(float));
}

}
