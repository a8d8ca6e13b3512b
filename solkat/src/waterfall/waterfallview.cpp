#include "waterfall/waterfallview.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "common/calibration.h"
#include "common/log.h"
#include "waterfall/colormap.h"
#include "waterfall/columnmap.h"
#include "waterfall/dbstore.h"
#include "waterfall/tenlog10.h"
#include "waterfall/viewlock.h"

namespace {
// How the columns cover the bins, found when the map is built, so that the
// layouts of a whole transform on the bitmap (fewer, as many or more bins
// than columns) run without an index per column.
enum class ColumnLayout {
    OneBinEach, // every column shows one bin (bins may repeat)
    Direct,     // column c shows bin colBin[0] + c
    Pairs,      // every bin shows in two neighbouring columns (see pairPhase), the last bin
                // also in any columns past them
    Peaks,      // a column shows the strongest of its bins
    PeakOfTwo,  // column c shows the stronger of bins colBin[0] + 2c and the next
};
// Wider rows than this are not painted (no real bitmap is this wide).
constexpr int64_t kMaxWidth = int64_t(1) << 20;
// Rows painted at once by several threads take one of these by row number,
// so two blocks of the same row never write its pixels together.
constexpr size_t kRowStripes = 64;
}

struct solkat_wfview_s {
    // Shared: rows being painted (each also under its row stripe).
    // Exclusive: everything that changes the geometry, the colours or the map,
    // and the copy and replot that read all rows.
    ViewLock lock;
    std::array<std::mutex, kRowStripes> rowStripes;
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

    // Column c covers bins [colBin[c], colEnd[c]) of a transform of
    // `mapLength` bins; rebuilt when the geometry changes.
    std::vector<int32_t> colBin;
    std::vector<int32_t> colEnd;
    int mapLength = 0;
    bool mapValid = false;
    ColumnLayout layout = ColumnLayout::Peaks;
    int32_t pairPhase = 0; // Pairs: column c shows bin colBin[0] + (c + pairPhase) / 2, at most the last
};

namespace {

bool hasBitmap(const solkat_wfview_s* q)
{
    return q->row0 && q->height > 0 && q->paintWidth > 0;
}

template <class Pred>
bool everyColumn(const solkat_wfview_s* q, Pred pred)
{
    for (size_t c = 0; c < q->colBin.size(); ++c)
        if (!pred(static_cast<int64_t>(c), q->colBin[c], q->colEnd[c]))
            return false;
    return true;
}

void classifyColumns(solkat_wfview_s* q)
{
    const int64_t first = q->colBin.front();
    const bool oneBinEach = everyColumn(q, [](int64_t, int64_t b0, int64_t b1) { return b1 == b0 + 1; });
    const int64_t last = q->colBin.back();
    auto pairsFrom = [&](int64_t phase) {
        return everyColumn(q, [&](int64_t c, int64_t b0, int64_t) {
            return b0 == std::min(first + (c + phase) / 2, last);
        });
    };
    if (oneBinEach && everyColumn(q, [&](int64_t c, int64_t b0, int64_t) { return b0 == first + c; })) {
        q->layout = ColumnLayout::Direct;
    } else if (oneBinEach && (pairsFrom(0) || pairsFrom(1))) {
        q->layout = ColumnLayout::Pairs;
        q->pairPhase = pairsFrom(0) ? 0 : 1;
    } else if (oneBinEach) {
        q->layout = ColumnLayout::OneBinEach;
    } else if (everyColumn(q, [&](int64_t c, int64_t b0, int64_t b1) { return b0 == first + 2 * c && b1 == b0 + 2; })) {
        q->layout = ColumnLayout::PeakOfTwo;
    } else {
        q->layout = ColumnLayout::Peaks;
    }
}

void buildColumnMap(solkat_wfview_s* q, int n)
{
    const size_t w = static_cast<size_t>(q->width);
    q->colBin.resize(w);
    q->colEnd.resize(w);
    solkat::mapColumnsToBins(n, q->sampleRate, q->bandwidthHz, q->width, q->colBin.data(), q->colEnd.data());
    q->mapLength = n;
    q->mapValid = true;
    classifyColumns(q);
}

// Maps the set-up length ahead, so rows of it never wait for the exclusive lock.
void prepareColumnMap(solkat_wfview_s* q)
{
    q->mapValid = false;
    if (q->width > 0 && q->fftLength >= 1)
        buildColumnMap(q, q->fftLength);
}

// Levels below the floor are clamped anyway; this keeps p a normal float.
constexpr float kFloorPower = 1e-20f;

// The level [dBm] of each lane's power; F: Float4 or Float8.
template <class F, class I>
SOLKAT_INLINE_LANES F levelOf(F v)
{
    const F floorPower = F{} + kFloorPower;
    const F floorDb = F{} + static_cast<float>(solkat::kFloorDbm);
    v = floorPower < v ? v : floorPower; // NaN: the floor
    const F db = solkat::tenLog10Lanes<F, I>(v) + static_cast<float>(solkat::kDbmAtFullScale);
    return floorDb < db ? db : floorDb;
}

// The level [dBm] of each power of p [size: n] into out (which may be p).
SOLKAT_AVX2_CLONE void levelsOf(const float* p, size_t n, float* out)
{
    using solkat::Float4;
    using solkat::Float8;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Float8 v;
        std::memcpy(&v, p + i, sizeof v);
        v = levelOf<Float8, solkat::Int8>(v);
        std::memcpy(out + i, &v, sizeof v);
    }
    for (; i < n; ++i)
        out[i] = levelOf<Float4, solkat::Int4>(Float4{} + p[i])[0];
}

// The strongest of p[from, to), at least kFloorPower; NaN powers are passed
// over. Four lanes at a time: wide columns span hundreds of bins.
float peakOf(const float* p, int32_t from, int32_t to)
{
    solkat::Float4 best = solkat::Float4{} + kFloorPower;
    int32_t b = from;
    for (; b + 4 <= to; b += 4) {
        solkat::Float4 v;
        std::memcpy(&v, p + b, sizeof v);
        best = best < v ? v : best;
    }
    float peak = std::max(std::max(best[0], best[1]), std::max(best[2], best[3]));
    for (; b < to; ++b)
        peak = peak < p[b] ? p[b] : peak;
    return peak;
}

// Scratch of the calling thread: rows are computed by several threads at once.
struct RowScratch {
    std::vector<float> db;      // a row's levels when the store is not kept
    std::vector<float> binDb;   // levels of the bins a row shows
    std::vector<uint32_t> binPx; // their pixels
};

RowScratch& scratch()
{
    thread_local RowScratch s;
    return s;
}

template <class T>
T* sized(std::vector<T>& v, size_t n)
{
    if (v.size() < n)
        v.resize(n);
    return v.data();
}

// The bins the columns show, when each column shows one: first and count.
std::pair<int32_t, size_t> shownBins(const solkat_wfview_s* q)
{
    const int32_t first = q->colBin.front();
    return {first, static_cast<size_t>(q->colBin.back() - first) + 1};
}

// The level of each bin the columns show, when each column shows one: into
// the thread's scratch, bin colBin[0] first.
const float* shownLevels(const solkat_wfview_s* q, const float* power)
{
    const auto [first, span] = shownBins(q);
    float* binDb = sized(scratch().binDb, span);
    levelsOf(power + first, span, binDb);
    return binDb;
}

// Values of the shown bins (from[k] belongs to bin colBin[0] + k) into the
// columns [0, count), when each column shows one bin. (Pairs of RGB32 rows
// with a real colour range, the common case, go through pairLevelsAndPixels.)
template <class T>
void spreadToColumns(const solkat_wfview_s* q, const T* from, T* out, size_t count)
{
    from -= q->colBin.front();
    const int32_t* bin = q->colBin.data();
    for (size_t c = 0; c < count; ++c)
        out[c] = from[bin[c]];
}

// Column c of out [size: count]: the stronger of p[2c] and p[2c + 1], as
// peakOf gives it, four columns at a time.
void peaksOfTwo(const float* p, size_t count, float* out)
{
    using solkat::Float4;
    const Float4 floorPower = Float4{} + kFloorPower;
    size_t c = 0;
    for (; c + 4 <= count; c += 4) {
        Float4 a;
        Float4 b;
        std::memcpy(&a, p + 2 * c, sizeof a);
        std::memcpy(&b, p + 2 * c + 4, sizeof b);
        const Float4 even = __builtin_shufflevector(a, b, 0, 2, 4, 6);
        const Float4 odd = __builtin_shufflevector(a, b, 1, 3, 5, 7);
        Float4 best = floorPower < even ? even : floorPower; // NaN: passed over
        best = best < odd ? odd : best;
        std::memcpy(out + c, &best, sizeof best);
    }
    for (; c < count; ++c)
        out[c] = peakOf(p, static_cast<int32_t>(2 * c), static_cast<int32_t>(2 * c + 2));
}

// Rows of RGB32 pixels with a real colour range where each bin shows in two
// columns (a short transform on a wide bitmap): each bin's level and pixel
// computed once and written straight to the store's row and the bitmap's,
// in one pass, a full cache line of each at a time (rows the cache has not
// seen: the writes are most of a short row's cost).

// Level and pixel of one column of the loop's leftovers; pixel only when the
// column is painted.
SOLKAT_INLINE_LANES void levelAndPixelAt(float power, const solkat_cmap_rgb32& cm, size_t c, size_t paintWidth,
                                         float* db, uint32_t* px)
{
    using solkat::Float4;
    using solkat::Int4;
    const Float4 level = levelOf<Float4, Int4>(Float4{} + power);
    db[c] = level[0];
    if (c < paintWidth)
        px[c] = cm.table[solkat::colourIndexLanes<Float4, Int4>(level, cm.minDb, cm.scale)[0]];
}

// Column c shows p[min((c + phase) / 2, span - 1)], for c < width; columns
// from paintWidth on (never more than width) are stored only. Eight bins
// fill sixteen columns at a time; the few columns left (the first when phase
// is 1, and those past the last full eight) one at a time.
SOLKAT_KERNEL void pairLevelsAndPixels(const float* __restrict p, size_t span, size_t phase, size_t width,
                                       size_t paintWidth, const solkat_cmap_rgb32 cm, float* __restrict db,
                                       uint32_t* __restrict px)
{
    using solkat::Float8;
    using solkat::Int8;
    // Bin b shows in columns 2b - phase and the next; from bin `phase` on,
    // both exist.
    size_t b = phase;
    for (; b + 8 <= span && 2 * b - phase + 16 <= paintWidth; b += 8) {
        const size_t c = 2 * b - phase;
        Float8 v;
        std::memcpy(&v, p + b, sizeof v);
        v = levelOf<Float8, Int8>(v);
        const Float8 lowDb = __builtin_shufflevector(v, v, 0, 0, 1, 1, 2, 2, 3, 3);
        const Float8 highDb = __builtin_shufflevector(v, v, 4, 4, 5, 5, 6, 6, 7, 7);
        std::memcpy(db + c, &lowDb, sizeof lowDb);
        std::memcpy(db + c + 8, &highDb, sizeof highDb);
        const Int8 k = solkat::colourIndexLanes<Float8, Int8>(v, cm.minDb, cm.scale);
        Int8 colour;
        for (int j = 0; j < 8; ++j)
            colour[j] = static_cast<int32_t>(cm.table[k[j]]);
        const Int8 lowPx = __builtin_shufflevector(colour, colour, 0, 0, 1, 1, 2, 2, 3, 3);
        const Int8 highPx = __builtin_shufflevector(colour, colour, 4, 4, 5, 5, 6, 6, 7, 7);
        std::memcpy(px + c, &lowPx, sizeof lowPx);
        std::memcpy(px + c + 8, &highPx, sizeof highPx);
    }
    // Columns [phase, 2b - phase) are written: the rest are [0, phase) and
    // from 2b - phase to the end.
    const size_t left[2][2] = {{0, std::min(phase, width)}, {2 * b - phase, width}};
    for (const auto& range : left)
        for (size_t c = range[0]; c < range[1]; ++c)
            levelAndPixelAt(p[std::min((c + phase) / 2, span - 1)], cm, c, paintWidth, db, px);
}

// One level per column, into db [size: width].
void columnLevels(const solkat_wfview_s* q, const float* power, float* db)
{
    const size_t w = static_cast<size_t>(q->width);
    const int32_t first = q->colBin.front();
    switch (q->layout) {
    case ColumnLayout::Direct:
        levelsOf(power + first, w, db);
        return;
    case ColumnLayout::OneBinEach:
    case ColumnLayout::Pairs:
        // Fewer bins than columns: each bin's level once, then spread.
        spreadToColumns(q, shownLevels(q, power), db, w);
        return;
    case ColumnLayout::PeakOfTwo:
        peaksOfTwo(power + first, w, db);
        break;
    case ColumnLayout::Peaks:
        for (size_t c = 0; c < w; ++c)
            db[c] = peakOf(power, q->colBin[c], q->colEnd[c]);
        break;
    }
    levelsOf(db, w, db);
}

// The common case of few bins and RGB32 rows: each shown bin's level and
// pixel once, then both spread to the columns.
void spreadBins(const solkat_wfview_s* q, const float* power, float* db, uint32_t* px)
{
    const float* binDb = shownLevels(q, power);
    const size_t span = shownBins(q).second;
    uint32_t* binPx = sized(scratch().binPx, span);
    solkat_cmap_execute_block(q->cmap, binDb, span, reinterpret_cast<uint8_t*>(binPx), 4);
    spreadToColumns(q, binDb, db, static_cast<size_t>(q->width));
    spreadToColumns(q, binPx, px, static_cast<size_t>(q->paintWidth));
}

void paintRow(solkat_wfview_s* q, int64_t row, const float* db)
{
    uint8_t* dst = q->row0 + row * q->rowBytes;
    solkat_cmap_execute_block(q->cmap, db, static_cast<size_t>(q->paintWidth), dst, q->pixelBytes);
}

bool wantsRow(const solkat_wfview_s* q, uint64_t generation, int64_t row)
{
    return generation == q->generation.load() && hasBitmap(q) && row >= 0 && row < q->height;
}

// Levels, store and pixels of one row; the caller holds the view lock (either
// side). The levels go straight into the store.
void putRow(solkat_wfview_s* q, int64_t row, const float* power)
{
    std::lock_guard<std::mutex> stripe(q->rowStripes[static_cast<size_t>(row) % kRowStripes]);
    float* db = solkat_dbstore_row_for_write(q->store, row);
    if (!db)
        db = sized(scratch().db, static_cast<size_t>(q->width));
    uint8_t* dst = q->row0 + row * q->rowBytes;
    const bool rgb32 = q->pixelBytes == 4 && reinterpret_cast<uintptr_t>(dst) % alignof(uint32_t) == 0;
    auto* px = reinterpret_cast<uint32_t*>(dst);
    solkat_cmap_rgb32 cm;
    if (rgb32 && q->layout == ColumnLayout::Pairs && solkat_cmap_get_rgb32(q->cmap, &cm)) {
        const auto [first, span] = shownBins(q);
        pairLevelsAndPixels(power + first, span, static_cast<size_t>(q->pairPhase), static_cast<size_t>(q->width),
                            static_cast<size_t>(q->paintWidth), cm, db, px);
        return;
    }
    const bool fewBins = q->layout == ColumnLayout::OneBinEach || q->layout == ColumnLayout::Pairs;
    if (fewBins && rgb32) {
        spreadBins(q, power, db, px);
        return;
    }
    columnLevels(q, power, db);
    paintRow(q, row, db);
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
    std::lock_guard<ViewLock> lock(_q->lock);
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
    prepareColumnMap(_q);
    return 0;
}

int solkat_wfview_set_display(solkat_wfview _q, int32_t _fftLength, int32_t _sampleRate)
{
    if (!_q)
        return -1;
    std::lock_guard<ViewLock> lock(_q->lock);
    _q->fftLength = _fftLength;
    _q->sampleRate = _sampleRate;
    prepareColumnMap(_q);
    return 0;
}

int solkat_wfview_set_color_mode(solkat_wfview _q, int64_t _mode)
{
    if (!_q)
        return -1;
    std::lock_guard<ViewLock> lock(_q->lock);
    return solkat_cmap_set_mode(_q->cmap, _mode);
}

int solkat_wfview_replot(solkat_wfview _q, double _minDb, double _maxDb)
{
    if (!_q)
        return -1;
    std::lock_guard<ViewLock> lock(_q->lock);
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
    std::shared_lock<ViewLock> lock(_q->lock);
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
    {
        std::shared_lock<ViewLock> lock(_q->lock);
        if (!wantsRow(_q, _generation, _row))
            return -1;
        if (_q->mapValid && _q->mapLength == _n) {
            putRow(_q, _row, _power);
            return 0;
        }
    }
    // A length other than the set-up one: map it first, alone.
    std::lock_guard<ViewLock> lock(_q->lock);
    if (!wantsRow(_q, _generation, _row))
        return -1;
    if (!_q->mapValid || _q->mapLength != _n)
        buildColumnMap(_q, _n);
    putRow(_q, _row, _power);
    return 0;
}

int64_t solkat_wfview_copy_db(solkat_wfview _q, float* _out, uint32_t* _counts512, int64_t _valuesPerRow, int64_t _rows)
{
    if (!_q)
        return 0;
    std::lock_guard<ViewLock> lock(_q->lock);
    if (!hasBitmap(_q))
        return 0;
    return solkat_dbstore_copy(_q->store, _out, _counts512, _valuesPerRow, _rows);
}
