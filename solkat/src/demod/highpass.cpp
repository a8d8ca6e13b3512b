#include "demod/highpass.h"

#include <cmath>
#include <vector>

#include "common/lanes.h"
#include "demod/linearprediction.h"

namespace solkat {

namespace {

constexpr int kSections = kHighpassPoles / 2;
// What is left of the state once a stream has gone silent: cleared, so the
// recursion never runs on in denormals.
constexpr double kStateFloor = 1e-20;
// Poles of the model that foretells what came before a stream: enough for
// a programme of several tones over bass, each a pair.
constexpr int kPredictionPoles = 32;
// How long the edge of a stream's start may ring in its first samples
constexpr double kStartEdgeSeconds = 0.003;

// Transposed direct form II with the numerator (1, -2, 1): the zeros at
// DC, the gain taken once for all sections.
struct Section {
    double a1 = 0.0, a2 = 0.0;
    double s1 = 0.0, s2 = 0.0;
};

}

struct solkat_highpass_s {
    Section section[kSections];
    double gain = 1.0;
    size_t settleSamples = 0; // its ringing's 80 dB fall
    size_t edgeSamples = 0;   // what a start's edge may still ring in
};

namespace {

// One section on v, its state in s1, s2: the section's output.
inline double section(double v, double a1, double a2, double& s1, double& s2)
{
    const double y = v + s1;
    s1 = s2 - (v + v) - a1 * y;
    s2 = v - a2 * y;
    return y;
}

// The sections over x, their state in locals (which the stores of the
// outputs leave alone).
SOLKAT_KERNEL
void runSections(solkat_highpass_s& q, float* x, size_t n)
{
    static_assert(kSections == 3);
    const Section &k0 = q.section[0], &k1 = q.section[1], &k2 = q.section[2];
    double s01 = k0.s1, s02 = k0.s2, s11 = k1.s1, s12 = k1.s2, s21 = k2.s1, s22 = k2.s2;
    const double gain = q.gain;
    for (size_t i = 0; i < n; ++i) {
        double v = section(gain * x[i], k0.a1, k0.a2, s01, s02);
        v = section(v, k1.a1, k1.a2, s11, s12);
        x[i] = static_cast<float>(section(v, k2.a1, k2.a2, s21, s22));
    }
    const double state[kSections][2] = {{s01, s02}, {s11, s12}, {s21, s22}};
    for (int k = 0; k < kSections; ++k) {
        const bool silent = std::fabs(state[k][0]) < kStateFloor && std::fabs(state[k][1]) < kStateFloor;
        q.section[k].s1 = silent ? 0.0 : state[k][0];
        q.section[k].s2 = silent ? 0.0 : state[k][1];
    }
}

}

solkat_highpass solkat_highpass_create(double cornerHz, double rate)
{
    if (!(rate > 0.0) || !(cornerHz > 0.0) || !(cornerHz < 0.25 * rate) || !std::isfinite(rate))
        return nullptr;
    auto* q = new solkat_highpass_s;
    // bilinear sections at the corner, each with one pole pair's Q
    const double w = 2.0 * M_PI * cornerHz / rate, c = std::cos(w);
    for (int k = 0; k < kSections; ++k) {
        const double poleQ = 1.0 / (2.0 * std::sin((2 * k + 1) * M_PI / (2 * kHighpassPoles)));
        const double alpha = std::sin(w) / (2.0 * poleQ), a0 = 1.0 + alpha;
        q->section[k].a1 = -2.0 * c / a0;
        q->section[k].a2 = (1.0 - alpha) / a0;
        q->gain *= (1.0 + c) / (2.0 * a0);
    }
    q->settleSamples = static_cast<size_t>(std::ceil(solkat_highpass_settle_seconds_at(cornerHz) * rate));
    q->edgeSamples = static_cast<size_t>(std::ceil(kStartEdgeSeconds * rate));
    return q;
}

void solkat_highpass_destroy(solkat_highpass q)
{
    delete q;
}

double solkat_highpass_settle_seconds_at(double cornerHz)
{
    // the pole pair nearest the axis decays slowest, at 2 pi fc sin(pi / 2n)
    return cornerHz > 0.0 ? std::log(1e4) / (2.0 * M_PI * cornerHz * std::sin(M_PI / (2 * kHighpassPoles))) : 0.0;
}

void solkat_highpass_scale(solkat_highpass q, double factor)
{
    if (!q)
        return;
    for (Section& s : q->section) {
        s.s1 *= factor;
        s.s2 *= factor;
    }
}

void solkat_highpass_reset(solkat_highpass q)
{
    if (!q)
        return;
    for (Section& s : q->section)
        s.s1 = s.s2 = 0.0;
}

void solkat_highpass_settle_before(solkat_highpass q, const float* ahead, size_t n)
{
    if (!q)
        return;
    solkat_highpass_reset(q);
    // foretold from past the stream's first samples, which may still ring
    // with the edge of its start (a channel filter's)
    const size_t edge = std::min(n / 4, q->edgeSamples);
    std::vector<float> before = predictBefore(ahead + edge, n - edge, kPredictionPoles, q->settleSamples + edge);
    runSections(*q, before.data(), q->settleSamples);
}

void solkat_highpass_execute(solkat_highpass q, float* x, size_t n)
{
    if (q)
        runSections(*q, x, n);
}

}
