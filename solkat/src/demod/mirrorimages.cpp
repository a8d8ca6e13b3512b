#include "demod/mirrorimages.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "common/fftplanner.h"
#include "common/lanes.h"

namespace solkat {

namespace {

using cf = std::complex<float>;

constexpr size_t kMinLength = 1024;
constexpr size_t kMaxLength = 65536;
// 4-term Blackman-Harris: sidelobes 92 dB down, main lobe 4 bins either side
constexpr double kWindowTerms[4] = {0.35875, -0.48829, 0.14128, -0.01168};
constexpr size_t kFramesPerLength = 2; // the frames' hop is half the length
// A bin this many times the block's median power is a component's
// (turned); one at the median is noise (left as it is).
constexpr float kComponentOverMedian = 10.0f;

// Written whole before each transform reads it.
fftwf_complex* transformArray(size_t n)
{
    return static_cast<fftwf_complex*>(fftwf_malloc(n * sizeof(fftwf_complex)));
}

}

struct solkat_mirror_s {
    size_t n = 0;
    size_t hop = 0;
    const FftPlanSlot* slot = nullptr;
    // Loaded once per set of images, so that the turns and all the frames
    // go through one plan.
    fftwf_plan plan = nullptr;
    fftwf_complex* in = nullptr;  // transform input
    fftwf_complex* out = nullptr; // transform output; then the images of a hop
    std::vector<float> window;
    std::vector<float> overlap;   // 1 / the sum of the windows over each sample of a hop
    std::vector<cf> turn;         // per bin, 1 / n for the transform back folded in
    // The block, then the reflected samples of the next frame, its halves
    // taking turns: the frame's second half is the next one's first.
    std::vector<cf> frame;
    size_t head = 0;              // where the frame's first half starts: 0 or hop
    std::vector<cf> pending;      // the last frame's second half, waiting for the next frame
    size_t blockLo = 0, blockHi = 0; // the block's samples given, [blockLo, blockHi)
    size_t fill = 0;              // samples in frame
    uint64_t frames = 0;          // frames done
    uint64_t left = 0;            // images still to give
    bool turned = false;          // the turns are those of the block
};

solkat_mirror solkat_mirror_create(size_t n)
{
    if (n < kMinLength || n > kMaxLength || (n & (n - 1)) != 0)
        return nullptr;
    const FftPlanSlot* slot = fftPlanSlotForward(static_cast<int>(n));
    if (!slot)
        return nullptr;
    auto* q = new solkat_mirror_s;
    q->n = n;
    q->hop = n / kFramesPerLength;
    q->slot = slot;
    q->in = transformArray(n);
    q->out = transformArray(n);
    if (!q->in || !q->out) {
        solkat_mirror_destroy(q);
        return nullptr;
    }
    // symmetric about n / 2: sample 0 has no partner (it is nearly 0); the
    // terms' cosines from the first's (cos 2x = 2c^2 - 1, cos 3x = 4c^3 - 3c)
    q->window.resize(n);
    q->window[0] = 0.0f;
    for (size_t i = 1; i <= n / 2; ++i) {
        const double c = std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n));
        const double w = kWindowTerms[0] + kWindowTerms[1] * c + kWindowTerms[2] * (2.0 * c * c - 1.0)
                       + kWindowTerms[3] * (4.0 * c * c - 3.0) * c;
        q->window[i] = q->window[n - i] = static_cast<float>(w);
    }
    // Frames half a length apart, where the windows add to between 0.43
    // and 1: the frames' sum is divided by that, so a component comes back
    // as it went in, turned.
    q->overlap.resize(q->hop);
    for (size_t i = 0; i < q->hop; ++i)
        q->overlap[i] = 1.0f / (q->window[i] + q->window[i + q->hop]);
    q->turn.resize(n);
    q->frame.resize(n);
    q->pending.resize(q->hop);
    return q;
}

void solkat_mirror_destroy(solkat_mirror q)
{
    if (!q)
        return;
    fftwf_free(q->in);
    fftwf_free(q->out);
    delete q;
}

namespace {

// Mirrors that runs gave back, kept with their buffers for the next run of
// their length, so that a start at an edge touches no fresh memory. Runs go
// one after another, seldom a few at once: a few spares do.
constexpr size_t kMaxSpares = 4;

struct Spares {
    std::mutex mutex;
    std::vector<solkat_mirror> kept; // the latest last
};

// Never destroyed: a run's chain may still give its mirror back while the
// process exits.
Spares& spares()
{
    static Spares* const s = new Spares;
    return *s;
}

}

solkat_mirror solkat_mirror_take(size_t n)
{
    {
        Spares& s = spares();
        std::lock_guard<std::mutex> lock(s.mutex);
        for (auto it = s.kept.rbegin(); it != s.kept.rend(); ++it) {
            if ((*it)->n == n) {
                solkat_mirror q = *it;
                s.kept.erase(std::next(it).base());
                return q;
            }
        }
    }
    return solkat_mirror_create(n);
}

void solkat_mirror_keep(solkat_mirror q)
{
    if (!q)
        return;
    solkat_mirror oldest = nullptr;
    {
        Spares& s = spares();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.kept.size() == kMaxSpares) {
            oldest = s.kept.front();
            s.kept.erase(s.kept.begin());
        }
        s.kept.push_back(q);
    }
    solkat_mirror_destroy(oldest);
}

size_t solkat_mirror_length(solkat_mirror q)
{
    return q ? q->n : 0;
}

size_t solkat_mirror_lead(solkat_mirror q)
{
    return q ? q->n - q->hop : 0;
}

uint64_t solkat_mirror_input(solkat_mirror q, uint64_t count)
{
    if (!q)
        return 0;
    // the last image's frame, the lead before the first
    const uint64_t hops = (count + q->hop - 1) / q->hop;
    return (hops + 2 * (kFramesPerLength - 1)) * q->hop;
}

void solkat_mirror_begin(solkat_mirror q, uint64_t count)
{
    if (!q)
        return;
    // the frame and pending are written before they are read: the block's
    // gaps are zeroed when it is measured, the first frame gives no image
    q->blockLo = q->n;
    q->blockHi = 0;
    q->fill = 0;
    q->head = 0;
    q->frames = 0;
    q->left = count;
    q->turned = false;
    q->plan = q->slot->load(std::memory_order_acquire);
}

void solkat_mirror_block(solkat_mirror q, const cf* x, size_t n, size_t offset)
{
    if (!q || q->turned || offset >= q->n)
        return;
    n = std::min(n, q->n - offset);
    std::copy(x, x + n, q->frame.begin() + static_cast<long>(offset));
    q->blockLo = std::min(q->blockLo, offset);
    q->blockHi = std::max(q->blockHi, offset + n);
}

namespace {

// The loops over a frame, built for AVX2 and for any x86-64 (no FMA: each
// value is computed as the plain build computes it). Complex samples are
// interleaved floats; `rev` arguments are read from their end backwards.

// in[i] = f[i] w[i], n complex samples.
SOLKAT_AVX2_CLONE
void windowFrame(const float* __restrict f, const float* __restrict w, size_t n, float* __restrict in)
{
    for (size_t i = 0; i < n; ++i) {
        in[2 * i] = f[2 * i] * w[i];
        in[2 * i + 1] = f[2 * i + 1] * w[i];
    }
}

// o[k] = o[k] t[k], n complex bins.
SOLKAT_AVX2_CLONE
void turnBins(float* __restrict o, const float* __restrict t, size_t n)
{
    for (size_t k = 0; k < 2 * n; k += 2) {
        const float re = o[k] * t[k] - o[k + 1] * t[k + 1];
        const float im = o[k] * t[k + 1] + o[k + 1] * t[k];
        o[k] = re;
        o[k + 1] = im;
    }
}

// Four complex samples from rev[-3] to rev[0], the last first.
SOLKAT_INLINE_LANES Float8 fourBackwards(const float* rev)
{
    Float8 v;
    std::memcpy(&v, rev - 6, sizeof v);
    const Int8 order = {6, 7, 4, 5, 2, 3, 0, 1};
    return __builtin_shuffle(v, order);
}

// y[i] = (a[i] + rev[-i]) s[i] for n complex samples; s NULL: y[i] = rev[-i]
// (a is then not read); sign -1 negates the imaginary parts of rev.
SOLKAT_AVX2_CLONE
void addBackwards(const float* __restrict a, const float* __restrict rev, const float* __restrict s, float sign,
                  size_t n, float* __restrict y)
{
    size_t i = 0;
    const Float8 signs = {1.0f, sign, 1.0f, sign, 1.0f, sign, 1.0f, sign};
    for (; i + 4 <= n; i += 4) {
        Float8 v = fourBackwards(rev - 2 * i) * signs;
        if (s) {
            Float8 x;
            std::memcpy(&x, a + 2 * i, sizeof x);
            const Float8 scale = {s[i], s[i], s[i + 1], s[i + 1], s[i + 2], s[i + 2], s[i + 3], s[i + 3]};
            v = (x + v) * scale;
        }
        std::memcpy(y + 2 * i, &v, sizeof v);
    }
    for (; i < n; ++i) {
        const float re = rev[-2 * static_cast<long>(i)], im = rev[-2 * static_cast<long>(i) + 1] * sign;
        y[2 * i] = s ? (a[2 * i] + re) * s[i] : re;
        y[2 * i + 1] = s ? (a[2 * i + 1] + im) * s[i] : im;
    }
}

// Sample i of the frame: its halves lie in either order. A stretch the
// frames are filled with lies in one half (or, before the first frame, in
// the block's place).
cf* frameAt(solkat_mirror q, size_t i)
{
    return q->frame.data() + ((q->head + i) & (q->n - 1));
}

// The windowed samples of frame (the block, or a frame) to q->in, their
// transform to q->out.
void transformFrame(solkat_mirror q)
{
    for (size_t half = 0; half < q->n; half += q->hop)
        windowFrame(reinterpret_cast<const float*>(frameAt(q, half)), q->window.data() + half, q->hop,
                    &q->in[half][0]);
    fftwf_execute_dft(q->plan, q->in, q->out);
}

// The k-th smallest of n non-negative floats x[i] (k < n), what
// std::nth_element puts at k, from histograms of their bits, which order as
// the values do: the top 11 bits of all, then the next 11 and the last 10 of
// those that share the digits so far, gathered in `rest` (room for n, apart
// from x).
// Where a selection's branches on the data cost the most of a set of images,
// these passes run even.
float kthSmallest(const float* x, size_t n, size_t k, uint32_t* rest)
{
    constexpr int kShifts[3] = {21, 10, 0};
    constexpr int kWidths[3] = {11, 11, 10};
    uint32_t count[size_t(1) << 11];
    std::memcpy(rest, x, n * sizeof *rest);
    const uint32_t* bits = rest;
    uint32_t prefix = 0;
    for (int p = 0; p < 3; ++p) {
        const int shift = kShifts[p];
        const uint32_t digits = (uint32_t(1) << kWidths[p]) - 1;
        std::fill(count, count + digits + 1, 0u);
        for (size_t i = 0; i < n; ++i)
            ++count[(bits[i] >> shift) & digits];
        uint32_t d = 0;
        while (k >= count[d])
            k -= count[d++];
        // those with this digit go on
        size_t kept = 0;
        for (size_t i = 0; i < n; ++i) {
            rest[kept] = bits[i];
            kept += ((bits[i] >> shift) & digits) == d;
        }
        prefix |= d << shift;
        bits = rest;
        n = kept;
    }
    float v;
    std::memcpy(&v, &prefix, sizeof v);
    return v;
}

// Each bin's turn from the block (zeros where not given): its square phase
// where it holds a component, 1 where noise; 1 / n for the transform back.
// The frames then fill the block's place from its start.
void makeTurns(solkat_mirror q)
{
    const size_t n = q->n;
    const size_t lo = std::min(q->blockLo, q->blockHi);
    std::fill(q->frame.begin(), q->frame.begin() + static_cast<long>(lo), cf{});
    std::fill(q->frame.begin() + static_cast<long>(q->blockHi), q->frame.end(), cf{});
    transformFrame(q);
    float* power = &q->in[0][0]; // free until the first frame
    for (size_t k = 0; k < n; ++k)
        power[k] = q->out[k][0] * q->out[k][0] + q->out[k][1] * q->out[k][1];
    // the first half of q->in holds the powers, the second is free
    const float floor = kComponentOverMedian * kthSmallest(power, n, n / 2, reinterpret_cast<uint32_t*>(power + n));
    const float back = 1.0f / static_cast<float>(n);
    for (size_t k = 0; k < n; ++k) {
        const cf x{q->out[k][0], q->out[k][1]};
        const cf t = x * x + floor;
        const float a = std::sqrt(std::norm(t));
        q->turn[k] = a > 0.0f ? t * (back / a) : cf{back, 0.0f};
    }
    q->turned = true;
}

// One frame: each bin turned, back to time, added to the last frame's
// second half: the hop that is then whole goes to q->out, divided by the
// sum of the windows over it; returns its images.
size_t runFrame(solkat_mirror q)
{
    const size_t n = q->n, hop = q->hop;
    transformFrame(q);
    turnBins(&q->out[0][0], reinterpret_cast<const float*>(q->turn.data()), n);
    // a forward transform in place of the inverse: sample i at n - i
    fftwf_execute_dft(q->plan, q->out, q->in);
    const float* back = &q->in[0][0];
    float* pending = reinterpret_cast<float*>(q->pending.data());
    float* images = &q->out[0][0];
    // the first frames leave the lead: not whole
    const size_t give = q->frames + 1 >= kFramesPerLength ? static_cast<size_t>(std::min<uint64_t>(hop, q->left)) : 0;
    if (give > 0) {
        images[0] = (pending[0] + back[0]) * q->overlap[0];
        images[1] = (pending[1] + back[1]) * q->overlap[0];
        addBackwards(pending + 2, back + 2 * (n - 1), q->overlap.data() + 1, 1.0f, give - 1, images + 2);
    }
    addBackwards(nullptr, back + 2 * (n - hop), nullptr, 1.0f, hop, pending);
    q->head = (q->head + hop) & (n - 1);
    q->fill = n - hop;
    ++q->frames;
    q->left -= give;
    return give;
}

}

namespace {

// f[i - from] = conj(x[n - 1 - i]) for i in [from, to) (x NULL: zeros).
void reflect(const cf* x, size_t n, size_t from, size_t to, cf* f)
{
    if (!x) {
        std::fill(f, f + (to - from), cf{});
        return;
    }
    addBackwards(nullptr, reinterpret_cast<const float*>(x + (n - 1 - from)), nullptr, -1.0f, to - from,
                 reinterpret_cast<float*>(f));
}

}

const cf* solkat_mirror_execute(solkat_mirror q, const cf* x, size_t n, size_t* made)
{
    *made = 0;
    if (!q || !q->plan || n > q->hop)
        return nullptr;
    if (!q->turned)
        makeTurns(q);
    const size_t m = std::min(n, q->n - q->fill);
    // the last of x is the first reflected
    reflect(x, n, 0, m, frameAt(q, q->fill));
    q->fill += m;
    if (q->fill == q->n)
        *made = runFrame(q);
    if (m < n) {
        reflect(x, n, m, n, frameAt(q, q->fill));
        q->fill += n - m;
    }
    return reinterpret_cast<const cf*>(q->out);
}

}
