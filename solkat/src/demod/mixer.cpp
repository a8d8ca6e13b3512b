#include "demod/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "demod/kernelclones.h"

namespace solkat {

namespace {
constexpr size_t kTable = 256;

typedef short v8s __attribute__((vector_size(16)));

// Four complex products at once: [xr xi ...] * [cr ci ...]. (References,
// not values: vectors passed or returned by value would tie the baseline
// build's ABI.)
inline void cmul4(const v8f& x, const v8f& c, v8f& y)
{
    const v8f cre = __builtin_shuffle(c, v8i{0, 0, 2, 2, 4, 4, 6, 6});
    const v8f cim = __builtin_shuffle(c, v8i{1, 1, 3, 3, 5, 5, 7, 7});
    const v8f xsw = __builtin_shuffle(x, v8i{1, 0, 3, 2, 5, 4, 7, 6});
    y = x * cre + xsw * (cim * v8f{-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f});
}

inline void cmul1(const float* x, const float* c, float* y)
{
    const float re = x[0] * c[0] - x[1] * c[1];
    const float im = x[0] * c[1] + x[1] * c[0];
    y[0] = re;
    y[1] = im;
}

// y[i] = x[i] * tab[i] * base for m complex samples (y may be x); the S16
// form reads interleaved 16-bit words scaled by `scale`.
template <typename In>
inline void mixLoop(const In* x, float scale, const float* __restrict tab, const float* base, float* y, size_t m)
{
    const v8f b = {base[0], base[1], base[0], base[1], base[0], base[1], base[0], base[1]};
    size_t i = 0;
    for (; i + 4 <= m; i += 4) {
        v8f xv, t;
        if constexpr (sizeof(In) == 2) {
            v8s s;
            std::memcpy(&s, x + 2 * i, 16);
            xv = __builtin_convertvector(s, v8f) * scale;
        } else {
            std::memcpy(&xv, x + 2 * i, 32);
        }
        std::memcpy(&t, tab + 2 * i, 32);
        v8f c, r;
        cmul4(t, b, c);
        cmul4(xv, c, r);
        std::memcpy(y + 2 * i, &r, 32);
    }
    for (; i < m; ++i) {
        In w[2];
        std::memcpy(w, x + 2 * i, sizeof w);
        const float v[2] = {static_cast<float>(w[0]) * scale, static_cast<float>(w[1]) * scale};
        float c[2];
        cmul1(tab + 2 * i, base, c);
        cmul1(v, c, y + 2 * i);
    }
}

SOLKAT_KERNEL
void mixRun(const float* x, const float* tab, const float* base, float* y, size_t m)
{
    mixLoop(x, 1.0f, tab, base, y, m);
}

SOLKAT_KERNEL
void mixRunS16(const int16_t* x, float scale, const float* tab, const float* base, float* y, size_t m)
{
    mixLoop(x, scale, tab, base, y, m);
}
}

struct solkat_mixer_s {
    double cyclesPerSample = 0.0; // hz / rate, unreduced
    double step = 0.0;  // radians per sample
    double phase = 0.0; // radians, kept in [0, 2 pi)
    double origin = 0.0;       // the sample positions count from (solkat_mixer_set_origin)
    double originCycles = 0.0; // the cycles' fraction there
    std::vector<std::complex<float>> table; // exp(-j step i), i < kTable
};

solkat_mixer solkat_mixer_create(double hz, double rate)
{
    if (!(rate > 0.0) || !std::isfinite(hz))
        return nullptr;
    auto* q = new solkat_mixer_s;
    q->cyclesPerSample = hz / rate;
    q->step = std::remainder(2.0 * M_PI * hz / rate, 2.0 * M_PI);
    q->table.resize(kTable);
    for (size_t i = 0; i < kTable; ++i)
        q->table[i] = std::polar(1.0f, static_cast<float>(-q->step * static_cast<double>(i)));
    return q;
}

void solkat_mixer_destroy(solkat_mixer q)
{
    delete q;
}

namespace {
// The cycles' fraction n samples after phase 0: whole cycles dropped before
// the radians, exact to about 1e-6 of a cycle even 1e10 samples in.
double fractionAt(solkat_mixer q, double n)
{
    const double cycles = q->cyclesPerSample * n;
    return cycles - std::floor(cycles);
}
}

void solkat_mixer_set_position(solkat_mixer q, double n)
{
    if (!q || !std::isfinite(n))
        return;
    const double cycles = q->originCycles + fractionAt(q, n - q->origin);
    const double phase = 2.0 * M_PI * (cycles - std::floor(cycles));
    q->phase = phase < 2.0 * M_PI ? phase : 0.0;
}

void solkat_mixer_set_origin(solkat_mixer q, double n)
{
    if (!q || !std::isfinite(n))
        return;
    q->origin = n;
    q->originCycles = fractionAt(q, n);
    solkat_mixer_set_position(q, n);
}

namespace {
// Runs `mix(done, m, base)` over table-sized pieces, each from the phase
// kept in double precision.
template <typename Mix>
void eachPiece(solkat_mixer q, size_t n, Mix mix)
{
    size_t done = 0;
    while (done < n) {
        const float base[2] = {static_cast<float>(std::cos(q->phase)), static_cast<float>(-std::sin(q->phase))};
        const size_t m = std::min(n - done, kTable);
        mix(done, m, base);
        // back into [0, 2 pi) by whole turns (fmod's exact division costs
        // as much as the piece's cosine and sine together)
        const double phase = q->phase + q->step * static_cast<double>(m);
        const double wrapped = phase - 2.0 * M_PI * std::floor(phase / (2.0 * M_PI));
        q->phase = wrapped >= 0.0 && wrapped < 2.0 * M_PI ? wrapped : 0.0;
        done += m;
    }
}
}

void solkat_mixer_execute(solkat_mixer q, const std::complex<float>* x, std::complex<float>* y, size_t n)
{
    if (!q)
        return;
    const float* tab = reinterpret_cast<const float*>(q->table.data());
    eachPiece(q, n, [&](size_t at, size_t m, const float* base) {
        mixRun(reinterpret_cast<const float*>(x + at), tab, base, reinterpret_cast<float*>(y + at), m);
    });
}

void solkat_mixer_execute_s16(solkat_mixer q, const int16_t* x, float scale, std::complex<float>* y, size_t n)
{
    if (!q)
        return;
    const float* tab = reinterpret_cast<const float*>(q->table.data());
    eachPiece(q, n, [&](size_t at, size_t m, const float* base) {
        mixRunS16(x + 2 * at, scale, tab, base, reinterpret_cast<float*>(y + at), m);
    });
}

}
