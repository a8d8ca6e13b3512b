#include "waterfall/dbstore.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <thread>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <cstdlib>
#include <memory>
#include <vector>

#include <sys/mman.h>

namespace {
// Stores at least this large sit on 2 MiB pages where the system offers them
// on request: rows are written by several threads all over the store, and
// on small pages each row also costs its own page-table walks.
constexpr size_t kLargePageBytes = size_t(2) << 20;
// Beyond this the store is not kept (16 GiB of levels); rows are still painted.
constexpr int64_t kMaxCells = int64_t(1) << 32;
constexpr int kBins = 512;
constexpr int kLowestBinDb = -256;
// A copy is split into parts of at least this many rows, at most kMaxParts.
constexpr int64_t kRowsPerPart = 512;
constexpr int64_t kMaxParts = 8;

struct FreeLevels {
    void operator()(float* p) const { std::free(p); }
};

// Room for n levels, on large pages when it spans one; nullptr when out of memory.
std::unique_ptr<float[], FreeLevels> allocateLevels(size_t n)
{
    const size_t bytes = n * sizeof(float);
    if (bytes < kLargePageBytes)
        return std::unique_ptr<float[], FreeLevels>(static_cast<float*>(std::malloc(bytes)));
    const size_t rounded = (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
    void* p = std::aligned_alloc(kLargePageBytes, rounded);
#ifdef MADV_HUGEPAGE
    if (p)
        madvise(p, rounded, MADV_HUGEPAGE); // only advice: small pages work as well
#endif
    return std::unique_ptr<float[], FreeLevels>(static_cast<float*>(p));
}

}

struct solkat_dbstore_s {
    int64_t width = 0;
    int64_t height = 0;
    std::unique_ptr<float[], FreeLevels> levels;
    std::vector<uint8_t> filled;
};

solkat_dbstore solkat_dbstore_create(int64_t _width, int64_t _height)
{
    if (_width < 1 || _height < 1 || _width > kMaxCells / _height)
        return nullptr;
    auto q = new (std::nothrow) solkat_dbstore_s;
    if (!q)
        return nullptr;
    try {
        const size_t cells = static_cast<size_t>(_width * _height);
        // Left as the system gives it: a row is read only once it is marked
        // written, so a day-long store costs no fill (and no page faults)
        // on the thread that sets up the bitmap.
        q->levels = allocateLevels(cells);
        if (!q->levels)
            throw std::bad_alloc();
        q->filled.assign(static_cast<size_t>(_height), 0);
    } catch (const std::bad_alloc&) {
        delete q;
        return nullptr;
    }
    q->width = _width;
    q->height = _height;
    return q;
}

void solkat_dbstore_destroy(solkat_dbstore _q)
{
    delete _q;
}

int64_t solkat_dbstore_width(solkat_dbstore _q)
{
    return _q ? _q->width : 0;
}

int64_t solkat_dbstore_height(solkat_dbstore _q)
{
    return _q ? _q->height : 0;
}

float* solkat_dbstore_row_for_write(solkat_dbstore _q, int64_t _row)
{
    if (!_q || _row < 0 || _row >= _q->height)
        return nullptr;
    // Written once: neighbouring rows' marks share a cache line, and rows
    // are written from several threads.
    uint8_t& filled = _q->filled[static_cast<size_t>(_row)];
    if (!filled)
        filled = 1;
    return _q->levels.get() + _row * _q->width;
}

int solkat_dbstore_write_row(solkat_dbstore _q, int64_t _row, const float* _db)
{
    float* row = _db ? solkat_dbstore_row_for_write(_q, _row) : nullptr;
    if (!row)
        return -1;
    std::memcpy(row, _db, static_cast<size_t>(_q->width) * sizeof(float));
    return 0;
}

const float* solkat_dbstore_row(solkat_dbstore _q, int64_t _row)
{
    if (!_q || _row < 0 || _row >= _q->height || !_q->filled[static_cast<size_t>(_row)])
        return nullptr;
    return _q->levels.get() + _row * _q->width;
}

namespace {

inline int binOf(float db)
{
    const float f = std::floor(db);
    if (!(f > kLowestBinDb)) // also NaN
        return 0;
    if (f >= kLowestBinDb + kBins - 1)
        return kBins - 1;
    return static_cast<int>(f) - kLowestBinDb;
}

void copyRow(const float* src, int64_t width, float* out, int64_t valuesPerRow, uint32_t* counts)
{
    for (int64_t c = 0; c < valuesPerRow; ++c) {
        const int64_t from = (valuesPerRow == width) ? c : (c * width) / valuesPerRow;
        const float v = src[from];
        out[c] = v;
        if (counts)
            ++counts[binOf(v)];
    }
}

// Rows [first, end) of the copy.
void copyRows(solkat_dbstore _q, float* _out, uint32_t* counts, int64_t valuesPerRow, int64_t first, int64_t end)
{
    for (int64_t r = first; r < end; ++r) {
        float* out = _out + r * valuesPerRow;
        const float* src = solkat_dbstore_row(_q, r);
        if (src)
            copyRow(src, _q->width, out, valuesPerRow, counts);
        else
            std::fill(out, out + valuesPerRow, kSolkatMissingDb);
    }
}

}

int64_t solkat_dbstore_copy(solkat_dbstore _q, float* _out, uint32_t* _counts512, int64_t _valuesPerRow, int64_t _rows)
{
    if (_valuesPerRow < 0 || _rows < 0 ||
        (_valuesPerRow > 0 && _rows > std::numeric_limits<int64_t>::max() / _valuesPerRow / int64_t(sizeof(float))))
        return 0;
    if (_counts512)
        std::fill(_counts512, _counts512 + kBins, 0u);
    if (!_out)
        return 0;
    // A day of rows is 700 MB: the parts are copied and counted side by side,
    // each into counts of its own, summed at the end.
    const int64_t parts = std::clamp<int64_t>(
        std::min<int64_t>(_rows / kRowsPerPart, static_cast<int64_t>(std::thread::hardware_concurrency())), 1,
        kMaxParts);
    std::vector<std::array<uint32_t, kBins>> counts(static_cast<size_t>(parts)); // all zero
    auto copyPart = [&](int64_t part) {
        uint32_t* partCounts = _counts512 ? counts[static_cast<size_t>(part)].data() : nullptr;
        copyRows(_q, _out, partCounts, _valuesPerRow, _rows * part / parts, _rows * (part + 1) / parts);
    };
    std::vector<std::thread> helpers;
    try {
        for (int64_t part = 1; part < parts; ++part)
            helpers.emplace_back(copyPart, part);
    } catch (const std::system_error&) {
        // No thread to be had: the parts not started are copied here.
        for (int64_t part = static_cast<int64_t>(helpers.size()) + 1; part < parts; ++part)
            copyPart(part);
    }
    copyPart(0);
    for (std::thread& t : helpers)
        t.join();
    int64_t total = 0;
    if (_counts512)
        for (int k = 0; k < kBins; ++k) {
            for (const auto& c : counts)
                _counts512[k] += c[static_cast<size_t>(k)];
            total += _counts512[k];
        }
    return total;
}
