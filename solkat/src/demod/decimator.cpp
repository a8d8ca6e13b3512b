#include "demod/decimator.h"

#include <complex>
#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "demod/firfilter.h"
#include "demod/kernelclones.h"

namespace solkat {

namespace {

using cf = std::complex<float>;
constexpr float kStopDb = 75.0f;

// Splits `pairs` sample pairs of x into e (first of each pair) and o.
SOLKAT_KERNEL
void splitRun(const float* __restrict x, size_t pairs, float* __restrict e, float* __restrict o)
{
    size_t k = 0;
    for (; k + 4 <= pairs; k += 4) {
        v8f a, b;
        std::memcpy(&a, x + 4 * k, 32);
        std::memcpy(&b, x + 4 * k + 8, 32);
        const v8f ev = __builtin_shuffle(a, b, v8i{0, 1, 4, 5, 8, 9, 12, 13});
        const v8f od = __builtin_shuffle(a, b, v8i{2, 3, 6, 7, 10, 11, 14, 15});
        std::memcpy(e + 2 * k, &ev, 32);
        std::memcpy(o + 2 * k, &od, 32);
    }
    for (; k < pairs; ++k) {
        e[2 * k] = x[4 * k];
        e[2 * k + 1] = x[4 * k + 1];
        o[2 * k] = x[4 * k + 2];
        o[2 * k + 1] = x[4 * k + 3];
    }
}

// Output k = centre o[k + m - 1] + sum_j g[j] (e[k + m - 1 - j] + e[k + m + j]),
// four complex outputs to a vector.
SOLKAT_KERNEL
void halfBandRun(const float* __restrict e, const float* __restrict o, const float* __restrict g, size_t m,
                 float centre, float* __restrict y, size_t outs)
{
    size_t k = 0;
    for (; k + 4 <= outs; k += 4) {
        v8f acc;
        std::memcpy(&acc, o + 2 * (k + m - 1), 32);
        acc *= centre;
        for (size_t j = 0; j < m; ++j) {
            v8f lo, hi;
            std::memcpy(&lo, e + 2 * (k + m - 1 - j), 32);
            std::memcpy(&hi, e + 2 * (k + m + j), 32);
            acc += g[j] * (lo + hi);
        }
        std::memcpy(y + 2 * k, &acc, 32);
    }
    for (; k < outs; ++k) {
        float re = centre * o[2 * (k + m - 1)], im = centre * o[2 * (k + m - 1) + 1];
        for (size_t j = 0; j < m; ++j) {
            re += g[j] * (e[2 * (k + m - 1 - j)] + e[2 * (k + m + j)]);
            im += g[j] * (e[2 * (k + m - 1 - j) + 1] + e[2 * (k + m + j) + 1]);
        }
        y[2 * k] = re;
        y[2 * k + 1] = im;
    }
}

// One halving. The input is dealt alternately to the even stream e (tap
// positions) and the odd stream o (output centres), so that neighbouring
// outputs read neighbouring samples.
struct HalfBand {
    std::vector<float> g; // tap at offsets +-(2j + 1)
    float centre = 0.5f;
    std::vector<cf> e, o; // history + pending input of each stream
    // samples held in each: ne is no or no + 1, as the streams take turns,
    // and the next input sample goes to o when ne > no
    size_t ne = 0, no = 0;

    void design(double keepOverRate, size_t maxIn)
    {
        // pass |f| <= keep, stop from 0.5 - keep (that band folds onto the kept one)
        const double df = std::max(0.5 - 2.0 * keepOverRate, 0.02);
        const unsigned n = std::max(estimate_req_filter_len(static_cast<float>(df), kStopDb), 3u);
        const unsigned m = (n + 3) / 4; // non-zero taps each side
        const unsigned len = 4 * m - 1;
        std::vector<float> h(len);
        kaiserTaps(len, 0.25, kStopDb, h.data());
        float sum = 0.0f;
        for (float v : h)
            sum += v;
        const unsigned c = len / 2;
        g.resize(m);
        for (unsigned j = 0; j < m; ++j)
            g[j] = h[c + 2 * j + 1] / sum;
        centre = h[c] / sum;
        e.assign(maxIn / 2 + 2 * m + 8, cf(0.0f, 0.0f));
        o.assign(e.size(), cf(0.0f, 0.0f));
        reset();
    }

    // zeros as history: output 0 is centred on input 0
    void reset()
    {
        std::fill(e.begin(), e.end(), cf(0.0f, 0.0f));
        std::fill(o.begin(), o.end(), cf(0.0f, 0.0f));
        ne = g.size();
        no = g.size() - 1;
    }

    size_t run(const cf* x, size_t n, cf* y)
    {
        const size_t m = g.size();
        if (n == 0)
            return 0;
        size_t i = 0;
        if (ne > no) {
            o[no++] = x[0];
            i = 1;
        }
        const size_t pairs = (n - i) / 2;
        splitRun(reinterpret_cast<const float*>(x + i), pairs, reinterpret_cast<float*>(e.data() + ne),
                 reinterpret_cast<float*>(o.data() + no));
        ne += pairs;
        no += pairs;
        i += 2 * pairs;
        if (i < n)
            e[ne++] = x[i];
        // output k reads e up to k + 2m - 1 and o up to k + m - 1; o holds at
        // least ne - 1 samples, so e is always the one that runs out first
        const size_t outs = ne >= 2 * m - 1 ? ne - (2 * m - 1) : 0;
        halfBandRun(reinterpret_cast<const float*>(e.data()), reinterpret_cast<const float*>(o.data()), g.data(), m,
                    centre, reinterpret_cast<float*>(y), outs);
        std::memmove(e.data(), e.data() + outs, (ne - outs) * sizeof(cf));
        std::memmove(o.data(), o.data() + outs, (no - outs) * sizeof(cf));
        ne -= outs;
        no -= outs;
        return outs;
    }
};

}

struct solkat_decim_s {
    std::vector<HalfBand> stages;
    std::vector<cf> scratch[2];
};

solkat_decim solkat_decim_create(double rate, double keepHz, unsigned stages, size_t maxBlock)
{
    if (!(rate > 0.0) || !(keepHz > 0.0) || maxBlock == 0 || stages > 30)
        return nullptr;
    auto* q = new solkat_decim_s;
    q->stages.resize(stages);
    size_t in = maxBlock;
    double r = rate;
    for (HalfBand& s : q->stages) {
        s.design(std::min(keepHz / r, 0.24), in);
        in = in / 2 + 64;
        r /= 2.0;
    }
    q->scratch[0].resize(maxBlock / 2 + 64);
    q->scratch[1].resize(maxBlock / 2 + 64);
    return q;
}

void solkat_decim_destroy(solkat_decim q)
{
    delete q;
}

void solkat_decim_reset(solkat_decim q)
{
    if (q)
        for (HalfBand& s : q->stages)
            s.reset();
}

size_t solkat_decim_reach(solkat_decim q)
{
    if (!q)
        return 0;
    // step k reads 2m - 1 of its own inputs either side, each 2^k of ours
    size_t reach = 0;
    for (size_t k = 0; k < q->stages.size(); ++k)
        reach += (2 * q->stages[k].g.size() - 1) << k;
    return reach;
}

size_t solkat_decim_execute(solkat_decim q, const std::complex<float>* x, size_t n, std::complex<float>* y)
{
    if (!q)
        return 0;
    if (q->stages.empty()) {
        if (y != x)
            std::memmove(y, x, n * sizeof(cf));
        return n;
    }
    const cf* in = x;
    for (size_t k = 0; k < q->stages.size(); ++k) {
        cf* out = k + 1 == q->stages.size() ? y : q->scratch[k % 2].data();
        n = q->stages[k].run(in, n, out);
        in = out;
    }
    return n;
}

}
