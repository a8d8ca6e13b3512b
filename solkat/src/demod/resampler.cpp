#include "demod/resampler.h"

#include <complex>
#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "demod/firfilter.h"
#include "demod/kernelclones.h"

namespace solkat {

namespace {
constexpr unsigned kPhaseBits = 8;
constexpr size_t kPhases = size_t{1} << kPhaseBits; // rows of the bank; blending between rows does the rest
constexpr size_t kMinTaps = 8;
constexpr size_t kMaxTaps = 400;

// A position in the input: a sample index and the fraction of a sample
// after it in units of 2^-64, so that steps add up exactly, whatever the
// block sizes.
struct Position {
    size_t index = 0;
    uint64_t fraction = 0;

    void advance(const Position& step)
    {
        const uint64_t f = fraction + step.fraction;
        index += step.index + (f < fraction ? 1 : 0);
        fraction = f;
    }
};

struct Bank {
    const float* rows; // kPhases + 1 rows of `taps`, oldest sample first
    size_t taps;
    Position step;     // input samples per output
};

// Outputs at positions t, t + step, ... while their window lies inside
// buf[0, fill); returns the count and leaves t at the next position.
SOLKAT_KERNEL
size_t resampleRun(const Bank& k, const float* __restrict buf, size_t fill, Position& t, float* __restrict y)
{
    const size_t half = k.taps / 2;
    size_t out = 0;
    Position pos = t;
    while (pos.index + half < fill) {
        const size_t b = static_cast<size_t>(pos.fraction >> (64 - kPhaseBits));
        // the fraction between rows b and b + 1, from the next 24 bits
        const float a = static_cast<float>((pos.fraction << kPhaseBits) >> 40) * 0x1p-24f;
        const float* __restrict r0 = k.rows + b * k.taps;
        const float* __restrict r1 = r0 + k.taps;
        const float* __restrict w = buf + pos.index + 1 - half;
        v8f acc0 = {}, acc1 = {};
        for (size_t j = 0; j < k.taps; j += 8) {
            v8f x, h0, h1;
            std::memcpy(&x, w + j, 32);
            std::memcpy(&h0, r0 + j, 32);
            std::memcpy(&h1, r1 + j, 32);
            acc0 += h0 * x;
            acc1 += h1 * x;
        }
        const v8f d = acc0 + a * (acc1 - acc0);
        y[out++] = ((d[0] + d[4]) + (d[1] + d[5])) + ((d[2] + d[6]) + (d[3] + d[7]));
        pos.advance(k.step);
    }
    t = pos;
    return out;
}

// The same positions read by straight lines between the two samples
// around each: no band limit, a few operations an output.
size_t lerpRun(const float* __restrict buf, size_t fill, size_t half, Position& t, Position step, float* __restrict y)
{
    size_t out = 0;
    Position pos = t;
    while (pos.index + half < fill) {
        const float a = static_cast<float>(pos.fraction >> 40) * 0x1p-24f;
        const float x0 = buf[pos.index];
        y[out++] = x0 + a * (buf[pos.index + 1] - x0);
        pos.advance(step);
    }
    t = pos;
    return out;
}

Position stepFor(double inRate, double outRate)
{
    const double step = inRate / outRate;
    Position p;
    p.index = static_cast<size_t>(step);
    p.fraction = static_cast<uint64_t>(std::ldexp(step - static_cast<double>(p.index), 64));
    return p;
}
}

struct solkat_resamp_s {
    std::vector<float> rows;
    Bank bank{};
    size_t maxBlock = 0, maxOut = 0;
    std::vector<float> buf;  // samples not yet used up, oldest first
    size_t fill = 0;
    Position t;              // position of the next output in buf
    bool linear = false;     // straight lines between samples, no bank
};

solkat_resamp solkat_resamp_create(double inRate, double outRate, double pass, double stop, double stopDb, size_t maxBlock)
{
    if (!(inRate > 0.0) || !(outRate > 0.0) || !std::isfinite(inRate / outRate) || !(pass > 0.0) || !(stop > pass)
        || !(stop <= 0.5) || !(stopDb > 0.0) || maxBlock == 0 || inRate / outRate >= 1e6)
        return nullptr;
    const size_t est = estimate_req_filter_len(static_cast<float>(stop - pass), static_cast<float>(stopDb)) + 2;
    const size_t taps = (std::clamp(est, kMinTaps, kMaxTaps) + 7) / 8 * 8;

    // prototype at kPhases times the input rate, its sum kPhases (unity gain per row)
    const size_t n = kPhases * taps + 1;
    std::vector<float> h(n);
    kaiserTaps(n, 0.5 * (pass + stop) / kPhases, stopDb, h.data());
    double sum = 0.0;
    for (float v : h)
        sum += v;
    auto* q = new solkat_resamp_s;
    q->rows.resize((kPhases + 1) * taps);
    for (size_t b = 0; b <= kPhases; ++b)
        for (size_t s = 0; s < taps; ++s)
            q->rows[b * taps + s] = static_cast<float>(h[b + (taps - 1 - s) * kPhases] * (kPhases / sum));
    q->bank = {q->rows.data(), taps, stepFor(inRate, outRate)};
    q->maxBlock = maxBlock;
    q->maxOut = static_cast<size_t>(std::ceil(static_cast<double>(maxBlock + taps) * outRate / inRate)) + 4;
    q->buf.assign(maxBlock + 2 * taps, 0.0f);
    solkat_resamp_reset(q);
    return q;
}

solkat_resamp solkat_resamp_create_linear(double inRate, double outRate, size_t reach, size_t maxBlock)
{
    if (!(inRate > 0.0) || !(outRate > 0.0) || !std::isfinite(inRate / outRate) || maxBlock == 0
        || inRate / outRate >= 1e6 || reach < 2 || reach > kMaxTaps / 2 + 1)
        return nullptr;
    // an output reads the sample at or before its position and the next,
    // and waits for as many after it as a bank of this length would
    const size_t taps = 2 * (reach - 1);
    auto* q = new solkat_resamp_s;
    q->linear = true;
    q->bank = {nullptr, taps, stepFor(inRate, outRate)};
    q->maxBlock = maxBlock;
    q->maxOut = static_cast<size_t>(std::ceil(static_cast<double>(maxBlock + taps) * outRate / inRate)) + 4;
    q->buf.assign(maxBlock + 2 * taps, 0.0f);
    solkat_resamp_reset(q);
    return q;
}

void solkat_resamp_destroy(solkat_resamp q)
{
    delete q;
}

void solkat_resamp_reset(solkat_resamp q)
{
    if (!q)
        return;
    std::fill(q->buf.begin(), q->buf.end(), 0.0f);
    q->fill = q->bank.taps - 1; // zeros before the first input sample
    // the first output as soon as the first input arrives: every output
    // comes half a filter late, none is held back at the end
    q->t = {q->bank.taps / 2 - 1, 0};
}

void solkat_resamp_start_at(solkat_resamp q, double at)
{
    solkat_resamp_reset(q);
    if (!q || !(at >= 0.0) || !std::isfinite(at))
        return;
    // position i + fraction of the bank reads the signal at buf index i +
    // fraction, and input 0 lands at index taps - 1
    const double whole = std::floor(at);
    q->t.index = q->bank.taps - 1 + static_cast<size_t>(whole);
    q->t.fraction = static_cast<uint64_t>(std::ldexp(at - whole, 64));
}

size_t solkat_resamp_reach(solkat_resamp q)
{
    return q ? q->bank.taps / 2 + 1 : 0;
}

size_t solkat_resamp_max_output(solkat_resamp q)
{
    return q ? q->maxOut : 0;
}

size_t solkat_resamp_execute(solkat_resamp q, const float* x, size_t n, float* y)
{
    if (!q || n == 0)
        return 0;
    n = std::min(n, q->maxBlock);
    std::memcpy(q->buf.data() + q->fill, x, n * sizeof(float));
    q->fill += n;
    const size_t out = q->linear ? lerpRun(q->buf.data(), q->fill, q->bank.taps / 2, q->t, q->bank.step, y)
                                 : resampleRun(q->bank, q->buf.data(), q->fill, q->t, y);
    // keep from the oldest sample the next output reads
    const size_t half = q->bank.taps / 2;
    const size_t next = q->t.index;
    const size_t drop = std::min(next + 1 > half ? next + 1 - half : 0, q->fill);
    std::memmove(q->buf.data(), q->buf.data() + drop, (q->fill - drop) * sizeof(float));
    q->fill -= drop;
    q->t.index -= drop;
    return out;
}

}
