#include "demod/decimator.h"

#include <complex>
#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace solkat {

namespace {

using cf = std::complex<float>;
constexpr float kStopDb = 75.0f;
typedef float v4 __attribute__((vector_size(16)));

struct HalfBand {
    std::vector<float> g; // tap at offsets +-(2j + 1)
    size_t hist = 0;      // samples kept before the first centre: 2 g.size() - 1
    std::vector<cf> buf;  // history + pending input
    size_t fill = 0;

    void design(double keepOverRate, size_t maxIn)
    {
        // pass |f| <= keep, stop from 0.5 - keep (that band folds onto the kept one)
        const double df = std::max(0.5 - 2.0 * keepOverRate, 0.02);
        const unsigned n = std::max(estimate_req_filter_len(static_cast<float>(df), kStopDb), 3u);
        const unsigned m = (n + 3) / 4; // non-zero taps each side
        const unsigned len = 4 * m - 1;
        std::vector<float> h(len);
        liquid_firdes_kaiser(len, 0.25f, kStopDb, 0.0f, h.data());
        float sum = 0.0f;
        for (float v : h)
            sum += v;
        const unsigned c = len / 2;
        g.resize(m);
        for (unsigned j = 0; j < m; ++j)
            g[j] = h[c + 2 * j + 1] / sum;
        centre = h[c] / sum;
        hist = 2 * m - 1;
        buf.assign(2 * hist + maxIn + 2, cf(0.0f, 0.0f));
        even.assign(2 * (buf.size() / 2 + 2 * m + 2), 0.0f);
        centres.assign(2 * (buf.size() / 2 + 2), 0.0f);
        fill = hist; // zeros as history: output 0 is centred on input 0
    }

    size_t run(const cf* x, size_t n, cf* y)
    {
        std::memcpy(buf.data() + fill, x, n * sizeof(cf));
        fill += n;
        const size_t span = 2 * hist + 1;
        size_t outs = fill >= span ? (fill - span) / 2 + 1 : 0;
        filter(reinterpret_cast<const float*>(buf.data()), reinterpret_cast<float*>(y), outs);
        const size_t used = 2 * outs;
        std::memmove(buf.data(), buf.data() + used, (fill - used) * sizeof(cf));
        fill -= used;
        return outs;
    }

    // The samples at centre positions (odd buffer indices) and at tap
    // positions (even indices) are split into two streams first, so that two
    // neighbouring outputs read neighbouring samples: one 4-float vector then
    // carries both outputs through the tap loop.
    void filter(const float* __restrict b, float* __restrict o, size_t outs)
    {
        const size_t m = g.size();
        const size_t evens = outs + 2 * m - 1;
        float* __restrict e = even.data();
        float* __restrict c = centres.data();
        for (size_t i = 0; i < evens; ++i) {
            e[2 * i] = b[4 * i];
            e[2 * i + 1] = b[4 * i + 1];
        }
        for (size_t k = 0; k < outs; ++k) {
            c[2 * k] = b[4 * (m - 1 + k) + 2];
            c[2 * k + 1] = b[4 * (m - 1 + k) + 3];
        }
        const float* __restrict gj = g.data();
        size_t k;
        switch (m) {
        case 2: k = pairs<2>(e, c, o, outs); break;
        case 3: k = pairs<3>(e, c, o, outs); break;
        case 4: k = pairs<4>(e, c, o, outs); break;
        case 5: k = pairs<5>(e, c, o, outs); break;
        case 6: k = pairs<6>(e, c, o, outs); break;
        default: k = pairs<0>(e, c, o, outs); break;
        }
        for (; k < outs; ++k) {
            float re = centre * c[2 * k], im = centre * c[2 * k + 1];
            for (size_t j = 0; j < m; ++j) {
                re += gj[j] * (e[2 * (m - 1 + k - j)] + e[2 * (m + k + j)]);
                im += gj[j] * (e[2 * (m - 1 + k - j) + 1] + e[2 * (m + k + j) + 1]);
            }
            o[2 * k] = re;
            o[2 * k + 1] = im;
        }
    }

    // Outputs two at a time; M > 0 fixes the tap count at compile time.
    // Returns how many outputs were made (an even count).
    template <size_t M>
    size_t pairs(const float* __restrict e, const float* __restrict c, float* __restrict o, size_t outs) const
    {
        const size_t m = M ? M : g.size();
        const float* __restrict gj = g.data();
        size_t k = 0;
        for (; k + 2 <= outs; k += 2) {
            v4 acc;
            std::memcpy(&acc, c + 2 * k, 16);
            acc *= centre;
            for (size_t j = 0; j < m; ++j) {
                v4 lo, hi;
                std::memcpy(&lo, e + 2 * (m - 1 + k - j), 16);
                std::memcpy(&hi, e + 2 * (m + k + j), 16);
                acc += gj[j] * (lo + hi);
            }
            std::memcpy(o + 2 * k, &acc, 16);
        }
        return k;
    }

    std::vector<float> even, centres;

    void reset()
    {
        std::fill(buf.begin(), buf.end(), cf(0.0f, 0.0f));
        fill = hist;
    }

    float centre = 0.5f;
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
