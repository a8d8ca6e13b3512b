#include "demod/mirrorimages.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/fftplanner.h"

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
    std::vector<cf> frame;        // the block, then the reflected samples of the next frame
    std::vector<cf> pending;      // the last frame's second half, waiting for the next frame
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
    std::fill(q->frame.begin(), q->frame.end(), cf{});
    std::fill(q->pending.begin(), q->pending.end(), cf{});
    q->fill = 0;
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
}

namespace {

// The windowed samples of frame (the block, or a frame) to q->in, their
// transform to q->out.
void transformFrame(solkat_mirror q)
{
    const float* f = reinterpret_cast<const float*>(q->frame.data());
    const float* w = q->window.data();
    float* in = &q->in[0][0];
    for (size_t i = 0; i < q->n; ++i) {
        in[2 * i] = f[2 * i] * w[i];
        in[2 * i + 1] = f[2 * i + 1] * w[i];
    }
    fftwf_execute_dft(q->plan, q->in, q->out);
}

// Each bin's turn from the block: its square phase where it holds a
// component, 1 where noise; 1 / n for the transform back. The frames then
// start empty.
void makeTurns(solkat_mirror q)
{
    const size_t n = q->n;
    transformFrame(q);
    float* power = &q->in[0][0]; // free until the first frame
    for (size_t k = 0; k < n; ++k)
        power[k] = q->out[k][0] * q->out[k][0] + q->out[k][1] * q->out[k][1];
    std::nth_element(power, power + n / 2, power + n);
    const float floor = kComponentOverMedian * power[n / 2];
    const float back = 1.0f / static_cast<float>(n);
    for (size_t k = 0; k < n; ++k) {
        const cf x{q->out[k][0], q->out[k][1]};
        const cf t = x * x + floor;
        const float a = std::sqrt(std::norm(t));
        q->turn[k] = a > 0.0f ? t * (back / a) : cf{back, 0.0f};
    }
    std::fill(q->frame.begin(), q->frame.end(), cf{});
    q->turned = true;
}

// One frame: each bin turned, back to time, added to the last frame's
// second half: the hop that is then whole goes to q->out, divided by the
// sum of the windows over it; returns its images.
size_t runFrame(solkat_mirror q)
{
    const size_t n = q->n, hop = q->hop;
    transformFrame(q);
    float* o = &q->out[0][0];
    const float* t = reinterpret_cast<const float*>(q->turn.data());
    for (size_t k = 0; k < 2 * n; k += 2) {
        const float re = o[k] * t[k] - o[k + 1] * t[k + 1];
        const float im = o[k] * t[k + 1] + o[k + 1] * t[k];
        o[k] = re;
        o[k + 1] = im;
    }
    // a forward transform in place of the inverse: sample i at n - i
    fftwf_execute_dft(q->plan, q->out, q->in);
    const float* back = &q->in[0][0];
    const float* pending = reinterpret_cast<const float*>(q->pending.data());
    float* images = &q->out[0][0];
    // the first frames leave the lead: not whole
    const size_t give = q->frames + 1 >= kFramesPerLength ? static_cast<size_t>(std::min<uint64_t>(hop, q->left)) : 0;
    if (give > 0) {
        images[0] = (pending[0] + back[0]) * q->overlap[0];
        images[1] = (pending[1] + back[1]) * q->overlap[0];
    }
    for (size_t i = 1; i < give; ++i) {
        images[2 * i] = (pending[2 * i] + back[2 * (n - i)]) * q->overlap[i];
        images[2 * i + 1] = (pending[2 * i + 1] + back[2 * (n - i) + 1]) * q->overlap[i];
    }
    for (size_t i = 0; i < hop; ++i)
        q->pending[i] = {back[2 * (n - hop - i)], back[2 * (n - hop - i) + 1]};
    std::copy(q->frame.begin() + static_cast<long>(hop), q->frame.end(), q->frame.begin());
    q->fill = n - hop;
    ++q->frames;
    q->left -= give;
    return give;
}

}

const cf* solkat_mirror_execute(solkat_mirror q, const cf* x, size_t n, size_t* made)
{
    *made = 0;
    if (!q || !q->plan || n > q->hop)
        return nullptr;
    if (!q->turned)
        makeTurns(q);
    cf* f = q->frame.data() + q->fill;
    const size_t m = std::min(n, q->n - q->fill);
    // the last of x is the first reflected
    for (size_t i = 0; i < m; ++i)
        f[i] = x ? std::conj(x[n - 1 - i]) : cf{};
    q->fill += m;
    if (q->fill == q->n)
        *made = runFrame(q);
    if (m < n) {
        f = q->frame.data() + q->fill;
        for (size_t i = m; i < n; ++i)
            f[i - m] = x ? std::conj(x[n - 1 - i]) : cf{};
        q->fill += n - m;
    }
    return reinterpret_cast<const cf*>(q->out);
}

}
