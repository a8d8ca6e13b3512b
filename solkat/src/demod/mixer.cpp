#include "demod/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace solkat {

namespace {
constexpr size_t kTable = 256;

typedef float v4 __attribute__((vector_size(16)));
typedef int v4i __attribute__((vector_size(16)));

// Two complex products at once: [xr xi xr' xi'] * [cr ci cr' ci'].
inline v4 cmul2(v4 x, v4 c)
{
    const v4 cre = __builtin_shuffle(c, v4i{0, 0, 2, 2});
    const v4 cim = __builtin_shuffle(c, v4i{1, 1, 3, 3});
    const v4 xsw = __builtin_shuffle(x, v4i{1, 0, 3, 2});
    return x * cre + xsw * cim * v4{-1.0f, 1.0f, -1.0f, 1.0f};
}

// y = x * c over m interleaved complex floats (m even; y may be x).
// With `scalar`, c holds one complex value for all.
void rotate(const float* x, const float* c, float* y, size_t m, bool scalar = false)
{
    v4 cv;
    if (scalar)
        cv = v4{c[0], c[1], c[0], c[1]};
    for (size_t i = 0; i < 2 * m; i += 4) {
        v4 xv;
        std::memcpy(&xv, x + i, 16);
        if (!scalar)
            std::memcpy(&cv, c + i, 16);
        const v4 r = cmul2(xv, cv);
        std::memcpy(y + i, &r, 16);
    }
}
}

struct solkat_mixer_s {
    double step = 0.0;  // radians per sample
    double phase = 0.0; // radians, kept in [0, 2 pi)
    std::vector<std::complex<float>> table; // exp(-j step i), i < kTable
    std::vector<std::complex<float>> chunk; // table rotated to the current phase
};

solkat_mixer solkat_mixer_create(double hz, double rate)
{
    if (!(rate > 0.0) || !std::isfinite(hz))
        return nullptr;
    auto* q = new solkat_mixer_s;
    q->step = std::remainder(2.0 * M_PI * hz / rate, 2.0 * M_PI);
    q->table.resize(kTable);
    q->chunk.resize(kTable);
    for (size_t i = 0; i < kTable; ++i)
        q->table[i] = std::polar(1.0f, static_cast<float>(-q->step * static_cast<double>(i)));
    return q;
}

void solkat_mixer_destroy(solkat_mixer q)
{
    delete q;
}

void solkat_mixer_execute(solkat_mixer q, const std::complex<float>* x, std::complex<float>* y, size_t n)
{
    if (!q)
        return;
    const float* tab = reinterpret_cast<const float*>(q->table.data());
    float* chunk = reinterpret_cast<float*>(q->chunk.data());
    size_t done = 0;
    while (done < n) {
        const float base[2] = {static_cast<float>(std::cos(q->phase)), static_cast<float>(-std::sin(q->phase))};
        size_t m = std::min(n - done, kTable);
        if (m == 1) {
            const std::complex<float> v = x[done];
            y[done] = {v.real() * base[0] - v.imag() * base[1], v.real() * base[1] + v.imag() * base[0]};
        } else {
            m &= ~static_cast<size_t>(1);
            rotate(tab, base, chunk, m, true);
            rotate(reinterpret_cast<const float*>(x + done), chunk, reinterpret_cast<float*>(y + done), m);
        }
        q->phase = std::fmod(q->phase + q->step * static_cast<double>(m), 2.0 * M_PI);
        done += m;
    }
}

}
