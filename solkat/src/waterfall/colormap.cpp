#include "waterfall/colormap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "common/lanes.h"

namespace {

constexpr int kSteps = solkat::kColourSteps;

// Polynomial fit of a turbo-like ramp: dark blue, cyan, green, yellow, red.
double ramp(double x, const double (&c)[6])
{
    return c[0] + x * (c[1] + x * (c[2] + x * (c[3] + x * (c[4] + x * c[5]))));
}

uint32_t pack(double r, double g, double b)
{
    auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return 0xff000000u | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

uint32_t colourAt(double x)
{
    static constexpr double kr[6] = {0.13572138, 4.61539260, -42.66032258, 132.13108234, -152.94239396, 59.28637943};
    static constexpr double kg[6] = {0.09140261, 2.19418839, 4.84296658, -14.18503333, 4.27729857, 2.82956604};
    static constexpr double kb[6] = {0.10667330, 12.64194608, -60.58204836, 110.36276771, -89.90310912, 27.34824973};
    return pack(ramp(x, kr), ramp(x, kg), ramp(x, kb));
}

uint32_t greyAt(double x)
{
    return pack(x, x, x);
}

}

struct solkat_cmap_s {
    int64_t mode = 1;
    std::array<uint32_t, kSteps> table{};
    // index = (db - minDb) * scale, clamped; scale 0 marks an empty range
    double minDb = -130.0;
    double scale = 0.0;
    float minDbF = -130.0f; // the same in float, for the per-pixel path
    float scaleF = 0.0f;
};

namespace {

void fillTable(solkat_cmap _q)
{
    for (int i = 0; i < kSteps; ++i) {
        const double x = static_cast<double>(i) / (kSteps - 1);
        _q->table[static_cast<size_t>(i)] = _q->mode >= 1 ? colourAt(x) : greyAt(x);
    }
}

inline uint32_t lookup(const solkat_cmap_s* _q, float _db)
{
    if (_q->scale == 0.0)
        return _q->table[_db < _q->minDb ? 0 : kSteps - 1];
    float pos = (_db - _q->minDbF) * _q->scaleF;
    pos = pos > 0.0f ? pos : 0.0f; // also NaN
    pos = pos < kSteps - 1 ? pos : kSteps - 1;
    return _q->table[static_cast<size_t>(pos)];
}

// The common case, kept free of branches: RGB32 rows, a real range.
SOLKAT_AVX2_CLONE void pixelsRgb32(const uint32_t* table, float minDb, float scale, const float* db, size_t n,
                                   uint32_t* out)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        solkat::Float8 v;
        std::memcpy(&v, db + i, sizeof v);
        const solkat::Int8 k = solkat::colourIndexLanes<solkat::Float8, solkat::Int8>(v, minDb, scale);
        for (int j = 0; j < 8; ++j)
            out[i + j] = table[k[j]];
    }
    for (; i < n; ++i)
        out[i] = table[solkat::colourIndexLanes<solkat::Float4, solkat::Int4>(solkat::Float4{} + db[i], minDb, scale)[0]];
}

}

solkat_cmap solkat_cmap_create(void)
{
    auto q = new solkat_cmap_s;
    fillTable(q);
    solkat_cmap_set_range(q, -130.0, 20.0);
    return q;
}

void solkat_cmap_destroy(solkat_cmap _q)
{
    delete _q;
}

int solkat_cmap_set_mode(solkat_cmap _q, int64_t _mode)
{
    if (!_q)
        return -1;
    _q->mode = _mode >= 1 ? 1 : 0;
    fillTable(_q);
    return 0;
}

int64_t solkat_cmap_get_mode(solkat_cmap _q)
{
    return _q ? _q->mode : 0;
}

int solkat_cmap_set_range(solkat_cmap _q, double _minDb, double _maxDb)
{
    if (!_q)
        return -1;
    _q->minDb = std::isfinite(_minDb) ? _minDb : 0.0;
    const double span = _maxDb - _minDb;
    // A span this small (or not finite) would give an infinite scale.
    _q->scale = (std::isfinite(span) && std::fabs(span) > 1e-9) ? (kSteps - 1) / span : 0.0;
    _q->minDbF = static_cast<float>(_q->minDb);
    _q->scaleF = static_cast<float>(_q->scale);
    if (!std::isfinite(_q->minDbF) || !std::isfinite(_q->scaleF) || _q->scaleF == 0.0f) {
        // Out of float's reach: treat as the empty range.
        _q->scale = 0.0;
        _q->scaleF = 0.0f;
    }
    return 0;
}

bool solkat_cmap_get_rgb32(solkat_cmap _q, solkat_cmap_rgb32* _out)
{
    if (!_q || !_out || _q->scale == 0.0)
        return false;
    *_out = {_q->table.data(), _q->minDbF, _q->scaleF};
    return true;
}

uint32_t solkat_cmap_pixel(solkat_cmap _q, float _db)
{
    return _q ? lookup(_q, _db) : 0xff000000u;
}

int solkat_cmap_execute_block(solkat_cmap _q, const float* _db, size_t _n, uint8_t* _row, int64_t _pixelBytes)
{
    if (!_q || !_db || !_row || _pixelBytes <= 0)
        return -1;
    if (_pixelBytes == 4 && _q->scale != 0.0 && reinterpret_cast<uintptr_t>(_row) % alignof(uint32_t) == 0) {
        pixelsRgb32(_q->table.data(), _q->minDbF, _q->scaleF, _db, _n, reinterpret_cast<uint32_t*>(_row));
        return 0;
    }
    const size_t pb = static_cast<size_t>(_pixelBytes);
    const size_t copy = std::min<size_t>(pb, 4);
    for (size_t i = 0; i < _n; ++i) {
        const uint32_t px = lookup(_q, _db[i]);
        std::memcpy(_row + pb * i, &px, copy);
    }
    return 0;
}
