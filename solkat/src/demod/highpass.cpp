#include "demod/highpass.h"

#include <cmath>

namespace solkat {

namespace {

constexpr int kSections = kHighpassPoles / 2;
// What is left of the state once a stream has gone silent: cleared, so the
// recursion never runs on in denormals.
constexpr double kStateFloor = 1e-20;
// A level that falls under this part of itself from one sample to the next
// is a carrier gone (it is smooth to a few hertz otherwise): the state goes
// with it, or the gain, rising after the carrier, would lift its ringing.
constexpr double kGoneUnder = 0.25;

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
    double level = 0.0; // the last sample's
};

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
    return q;
}

void solkat_highpass_destroy(solkat_highpass q)
{
    delete q;
}

void solkat_highpass_reset(solkat_highpass q)
{
    if (!q)
        return;
    for (Section& s : q->section)
        s.s1 = s.s2 = 0.0;
    q->level = 0.0;
}

void solkat_highpass_execute(solkat_highpass q, float* x, const float* level, size_t n)
{
    if (!q)
        return;
    Section s[kSections];
    for (int k = 0; k < kSections; ++k)
        s[k] = q->section[k];
    const double gain = q->gain;
    double last = q->level;
    for (size_t i = 0; i < n; ++i) {
        const double now = level[i];
        if (now < kGoneUnder * last)
            for (Section& k : s)
                k.s1 = k.s2 = 0.0;
        last = now;
        double v = gain * x[i];
        for (Section& k : s) {
            const double y = v + k.s1;
            k.s1 = k.s2 - 2.0 * v - k.a1 * y;
            k.s2 = v - k.a2 * y;
            v = y;
        }
        x[i] = static_cast<float>(v);
    }
    q->level = last;
    for (int k = 0; k < kSections; ++k) {
        const bool silent = std::fabs(s[k].s1) < kStateFloor && std::fabs(s[k].s2) < kStateFloor;
        q->section[k].s1 = silent ? 0.0 : s[k].s1;
        q->section[k].s2 = silent ? 0.0 : s[k].s2;
    }
}

}
