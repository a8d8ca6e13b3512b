#include "mainwindow/signalfinder.h"

#include "platform/values/numbers.h"

#include <algorithm>
#include <limits>

namespace {

struct CellSum {
    double sum = 0;
    int64_t count = 0;

    CellSum operator+(const CellSum& o) const { return {sum + o.sum, count + o.count}; }
    bool hasMean() const { return count > 0; }
    double mean() const { return sum / double(count); }
};

// The band's cells of one line; lines before 0 or past the values have none.
class BandLines {
public:
    BandLines(std::span<const float> db, int64_t firstBin, int64_t lastBin)
        : db_(db), firstBin_(firstBin), lastBin_(lastBin)
    {
    }

    CellSum line(int64_t l) const
    {
        const auto cells = static_cast<int64_t>(db_.size());
        if (l < 0 || firstBin_ > lastBin_ || l >= cells / kDbBinsPerLine + 1)
            return {};
        const int64_t base = l * kDbBinsPerLine;
        const int64_t last = std::min(base + lastBin_, cells - 1);
        CellSum s;
        for (int64_t i = base + firstBin_; i <= last; ++i)
            s.sum += db_[static_cast<size_t>(i)];
        s.count = std::max<int64_t>(0, last - (base + firstBin_) + 1);
        return s;
    }

    // Lines first .. first + kBatch - 1 into out. Each line's cells are added
    // in the same order as line() adds them, so the sums are the same to the
    // bit; the lines' sums run side by side, which keeps the adder busy where
    // one line's chain of additions would wait on each previous one.
    static constexpr int kBatch = 8;
    void lines(int64_t first, CellSum* out) const
    {
        const auto cells = static_cast<int64_t>(db_.size());
        const bool whole = first >= 0 && firstBin_ <= lastBin_ &&
                           (first + kBatch - 1) * kDbBinsPerLine + lastBin_ <= cells - 1;
        if (!whole) {
            for (int j = 0; j < kBatch; ++j)
                out[j] = line(first + j);
            return;
        }
        const float* row = db_.data() + first * kDbBinsPerLine;
        double s[kBatch] = {};
        for (int64_t k = firstBin_; k <= lastBin_; ++k)
            for (int j = 0; j < kBatch; ++j)
                s[j] += row[j * kDbBinsPerLine + k];
        for (int j = 0; j < kBatch; ++j)
            out[j] = {s[j], lastBin_ - firstBin_ + 1};
    }

private:
    std::span<const float> db_;
    int64_t firstBin_;
    int64_t lastBin_;
};

// The band sums of the lines a scan visits, taken kBatch lines at a time
// ahead of the scan in its direction (+1 forward, -1 back).
class LineCursor {
public:
    LineCursor(const BandLines& band, int direction) : band_(band), direction_(direction) {}

    CellSum operator()(int64_t l)
    {
        if (!filled_ || l < first_ || l >= first_ + BandLines::kBatch) {
            first_ = direction_ > 0 ? l : l - (BandLines::kBatch - 1);
            band_.lines(first_, sums_);
            filled_ = true;
        }
        return sums_[l - first_];
    }

private:
    const BandLines& band_;
    int direction_;
    bool filled_ = false;
    int64_t first_ = 0;
    CellSum sums_[BandLines::kBatch];
};

struct Threshold {
    bool exists = false;
    double level = 0;

    bool quiet(const CellSum& window) const { return exists && window.hasMean() && window.mean() < level; }
};

int64_t scanBack(const BandLines& lines, const Threshold& t, int64_t r)
{
    LineCursor band(lines, -1);
    CellSum c = band(r + 2), b = band(r + 1), a = band(r);
    int quietWindows = 0;
    for (int64_t n = r;; --n) {
        const bool quiet = t.quiet(a + b + c);
        if (n - 1 < 0)
            return 0;
        if (quiet && ++quietWindows == 4)
            return n - 1;
        c = b;
        b = a;
        a = band(n - 1);
    }
}

int64_t scanForward(const BandLines& bandLines, const Threshold& t, int64_t r, int64_t lines)
{
    LineCursor band(bandLines, +1);
    CellSum a = band(r), b = band(r + 1), c = band(r + 2);
    int quietWindows = 0;
    int64_t end = r;
    for (int64_t k = r;; ++k) {
        if (t.quiet(a + b + c))
            ++quietWindows;
        end = k + 1;
        if (quietWindows > 3 || end >= lines)
            break;
        a = b;
        b = c;
        c = band(k + 3);
    }
    return end >= lines ? lines - 1 : end;
}

}  // namespace

int64_t finderHalfWidthBins(uint64_t bandwidthHz)
{
    if (bandwidthHz == 0)
        return -1;
    const double binsPerHz = 1.0 / (double(bandwidthHz) / double(kDbBinsPerLine));
    return TruncSaturated(800.0 * binsPerHz);
}

SignalSpan findSignalSpan(std::span<const float> db, uint64_t numberSeconds, uint64_t bandwidthHz,
                          int64_t clickedLine, int64_t clickBin)
{
    constexpr auto kMaxLines = static_cast<uint64_t>(std::numeric_limits<int64_t>::max() / 2);
    const auto lines = static_cast<int64_t>(std::min(numberSeconds, kMaxLines));
    const int64_t h = finderHalfWidthBins(bandwidthHz);
    const int64_t r = clickedLine;
    // A bin off the line altogether gives an empty band; held here so the
    // band's ends cannot overflow.
    clickBin = std::clamp<int64_t>(clickBin, -2 * kDbBinsPerLine, 2 * kDbBinsPerLine);
    // Held to the line: a wide band over a narrow recording takes the whole line, once.
    const int64_t first = h < 0 ? 1 : std::max<int64_t>(0, clickBin - std::min(h, kDbBinsPerLine));
    const int64_t last = h < 0 ? 0 : std::min<int64_t>(kDbBinsPerLine - 1, clickBin + std::min(h, kDbBinsPerLine));
    const BandLines band(db, first, last);

    CellSum around;
    for (int64_t l = r - 3; l <= r + 3; ++l)
        around = around + band.line(l);
    Threshold t;
    t.exists = around.hasMean();
    t.level = t.exists ? around.mean() - 5.0 : 0.0;
    if (!t.exists)  // nothing can be quiet: the scans would reach both ends
        return {0, lines - 1};
    return {scanBack(band, t, r), scanForward(band, t, r, lines)};
}
