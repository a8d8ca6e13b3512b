#include "waterfall/waterfallview.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "common/calibration.h"
#include "common/log.h"
#include "waterfall/colormap.h"
#include "waterfall/dbstore.h"

namespace {
// Wider rows than this are not painted (no real bitmap is this wide).
constexpr int64_t kMaxWidth = int64_t(1) << 20;
}

struct solkat_wfview_s {
    std::mutex mutex;
    std::atomic<uint64_t> generation{0};

    uint8_t* row0 = nullptr;
    int64_t rowBytes = 0;
    int64_t pixelBytes = 0;
    int64_t width = 0;      // columns computed and stored
    int64_t paintWidth = 0; // columns that fit in a row of the bitmap
    int64_t height = 0;
    int64_t bandwidthHz = 0;
    int32_t fftLength = 0;
    int32_t sampleRate = 0;

    solkat_cmap cmap = nullptr;
    solkat_dbstore store = nullptr;

    // Column c covers bins [colBin[c], colBin[c + 1]) of a transform of
    // `mapLength` bins; rebuilt when the geometry changes.
    std::vector<int32_t> colBin;
    std::vector<int32_t> colEnd;
    int mapLength = 0;
    bool mapValid = false;
    std::vector<float> rowDb; // scratch for one row
};

namespace {

bool hasBitmap(const solkat_wfview_s* q)
{
    return q->row0 && q->height > 0 && q->paintWidth > 0;
}

// Share of the transform span that the columns cover, 0 < f <= 1.
double spanFraction(const solkat_wfview_s* q)
{
    if (q->sampleRate <= 0 || q->bandwidthHz <= 0 || q->bandwidthHz >= q->sampleRate)
        return 1.0;
    return static_cast<double>(q->bandwidthHz) / q->sampleRate;
}

void buildColumnMap(solkat_wfview_s* q, int n)
{
    const size_t w = static_cast<size_t>(q->width);
    q->colBin.resize(w);
    q->colEnd.resize(w);
    const double f = spanFraction(q);
    // Frequency v (cycles per sample) lies in bin floor(v * n + n/2 + 0.5).
    const double base = -n * f / 2.0 + (n / 2) + 0.5;
    const double perCol = n * f / static_cast<double>(q->width);
    for (size_t c = 0; c < w; ++c) {
        const double lo = base + perCol * static_cast<double>(c);
        int64_t b0 = 0;
        int64_t b1 = 0;
        if (perCol < 1.0) {
            b0 = static_cast<int64_t>(std::floor(lo + perCol / 2.0));
            b1 = b0 + 1;
        } else {
            b0 = static_cast<int64_t>(std::floor(lo));
            b1 = static_cast<int64_t>(std::floor(lo + perCol));
        }
        b0 = std::clamp<int64_t>(b0, 0, n - 1);
        b1 = std::clamp<int64_t>(b1, b0 + 1, n);
        q->colBin[c] = static_cast<int32_t>(b0);
        q->colEnd[c] = static_cast<int32_t>(b1);
    }
    q->mapLength = n;
    q->mapValid = true;
}

// 10 log10(p) for p >= 1e-20, within 1e-4 dB: the exponent from the float's
// bits, log2 of the mantissa m from the series of atanh((m - 1) / (m + 1)).
// One std::log10 per column cost as much as the transform itself.
inline float tenLog10(float p)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &p, 4);
    const int e = static_cast<int>((bits >> 23) & 0xffu) - 127;
    bits = (bits & 0x007fffffu) | 0x3f800000u;
    float m = 1.0f;
    std::memcpy(&m, &bits, 4);
    const float t = (m - 1.0f) / (m + 1.0f);
    const float t2 = t * t;
    const float log2m = 2.8853900817779268f * t * (1.0f + t2 * (1.0f / 3 + t2 * (1.0f / 5 + t2 * (1.0f / 7 + t2 / 9))));
    return 3.0102999566398120f * (static_cast<float>(e) + log2m);
}

void columnLevels(solkat_wfview_s* q, const float* power)
{
    // Levels below the floor are clamped anyway; this keeps p a normal float.
    constexpr float kFloorPower = 1e-20f;
    const float offset = static_cast<float>(solkat::kDbmAtFullScale);
    const float floorDb = static_cast<float>(solkat::kFloorDbm);
    const size_t w = static_cast<size_t>(q->width);
    float* out = q->rowDb.data();
    for (size_t c = 0; c < w; ++c) {
        float peak = kFloorPower;
        for (int32_t b = q->colBin[c]; b < q->colEnd[c]; ++b)
            peak = std::max(peak, power[b]);
        out[c] = peak;
    }
    for (size_t c = 0; c < w; ++c)
        out[c] = std::max(tenLog10(out[c]) + offset, floorDb);
}

void paintRow(solkat_wfview_s* q, int64_t row, const float* db)
{
    uint8_t* dst = q->row0 + row * q->rowBytes;
    solkat_cmap_execute_block(q->cmap, db, static_cast<size_t>(q->paintWidth), dst, q->pixelBytes);
}

void clearTarget(solkat_wfview_s* q)
{
    q->row0 = nullptr;
    q->width = q->paintWidth = q->height = 0;
    solkat_dbstore_destroy(q->store);
    q->store = nullptr;
    q->mapValid = false;
}

}

solkat_wfview solkat_wfview_create(void)
{
    auto q = new solkat_wfview_s;
    q->cmap = solkat_cmap_create();
    return q;
}

void solkat_wfview_destroy(solkat_wfview _q)
{
    if (!_q)
        return;
    solkat_dbstore_destroy(_q->store);
    solkat_cmap_destroy(_q->cmap);
    delete _q;
}

int solkat_wfview_set_bitmap(solkat_wfview _q, void* _row0, int64_t _rowBytes, int64_t _pixelBytes, int64_t _width,
                             int64_t _height, int64_t _bandwidthHz, double _minDb, double _maxDb)
{
    if (!_q)
        return -1;
    std::lock_guard<std::mutex> lock(_q->mutex);
    _q->generation.fetch_add(1);
    clearTarget(_q);
    solkat_cmap_set_range(_q->cmap, _minDb, _maxDb);
    _q->bandwidthHz = _bandwidthHz;
    if (!_row0 || _pixelBytes <= 0 || _width <= 0 || _height <= 0 || _width > kMaxWidth)
        return _row0 ? -1 : 0;
    const int64_t rowSpan = _rowBytes < 0 ? -_rowBytes : _rowBytes;
    const int64_t fit = rowSpan / _pixelBytes;
    if (_height > 1 && fit < 1)
        return -1; // rows would overlap entirely
    _q->row0 = static_cast<uint8_t*>(_row0);
    _q->rowBytes = _rowBytes;
    _q->pixelBytes = _pixelBytes;
    _q->width = _width;
    _q->paintWidth = (_height > 1) ? std::min(_width, fit) : _width;
    _q->height = _height;
    _q->store = solkat_dbstore_create(_width, _height);
    if (!_q->store)
        solkat::logLine("waterfall: levels of a " + std::to_string(_width) + " x " + std::to_string(_height) +
                        " bitmap not kept (too large)");
    _q->rowDb.assign(static_cast<size_t>(_width), 0.0f);
    return 0;
}

int solkat_wfview_set_display(solkat_wfview _q, int32_t _fftLength, int32_t _sampleRate)
{
    if (!_q)
        return -1;
    std::lock_guard<std::mutex> lock(_q->mutex);
    _q->fftLength = _fftLength;
    _q->sampleRate = _sampleRate;
    _q->mapValid = false;
    return 0;
}

int solkat_wfview_set_color_mode(solkat_wfview _q, int64_t _mode)
{
    if (!_q)
        return -1;
    std::lock_guard<std::mutex> lock(_q->mutex);
    return solkat_cmap_set_mode(_q->cmap, _mode);
}

int solkat_wfview_replot(solkat_wfview _q, double _minDb, double _maxDb)
{
    if (!_q)
        return -1;
    std::lock_guard<std::mutex> lock(_q->mutex);
    solkat_cmap_set_range(_q->cmap, _minDb, _maxDb);
    if (!hasBitmap(_q) || !_q->store)
        return 0;
    for (int64_t r = 0; r < _q->height; ++r) {
        const float* db = solkat_dbstore_row(_q->store, r);
        if (db)
            paintRow(_q, r, db);
    }
    return 0;
}

int solkat_wfview_has_bitmap(solkat_wfview _q)
{
    if (!_q)
        return 0;
    std::lock_guard<std::mutex> lock(_q->mutex);
    return hasBitmap(_q) ? 1 : 0;
}

uint64_t solkat_wfview_generation(solkat_wfview _q)
{
    return _q ? _q->generation.load() : 0;
}

int solkat_wfview_put_row(solkat_wfview _q, uint64_t _generation, int64_t _row, const float* _power, int _n)
{
    if (!_q || !_power || _n < 1)
        return -1;
    std::lock_guard<std::mutex> lock(_q->mutex);
    if (_generation != _q->generation.load() || !hasBitmap(_q) || _row < 0 || _row >= _q->height)
        return -1;
    if (!_q->mapValid || _q->mapLength != _n)
        buildColumnMap(_q, _n);
    columnLevels(_q, _power);
    solkat_dbstore_write_row(_q->store, _row, _q->rowDb.data());
    paintRow(_q, _row, _q->rowDb.data());
    return 0;
}

int64_t solkat_wfview_copy_db(solkat_wfview _q, float* _out, uint32_t* _counts512, int64_t _valuesPerRow, int64_t _rows)
{
    if (!_q)
        return 0;
    std::lock_guard<std::mutex> lock(_q->mutex);
    if (!hasBitmap(_q))
        return 0;
    return solkat_dbstore_copy(_q->store, _out, _counts512, _valuesPerRow, _rows);
}
