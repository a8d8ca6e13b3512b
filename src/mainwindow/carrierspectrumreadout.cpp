#include "mainwindow/carrierspectrumreadout.h"

#include "platform/values/numbers.h"

#include <algorithm>

namespace CarrierSpectrumReadout {

namespace {
void visit(Peak& p, const double* levels, int64_t from, int64_t to)
{
    for (int64_t k = from; k <= to; ++k) {
        const double v = levels[k];
        if (v > p.highest) {
            p.highest = v;
            p.index = k;
        }
        if (v < p.lowest)
            p.lowest = v;
    }
}
}

Peak searchNearCarrier(const double* levels)
{
    Peak p;
    visit(p, levels, 0, kNearCarrier);
    visit(p, levels, kBins - 1 - kNearCarrier, kBins - 1);
    return p;
}

int64_t signedOffset(int64_t index)
{
    return index <= kBins / 2 - 1 ? index : index - kBins;
}

double readoutHz(const Terms& t, int64_t peakIndex, int64_t cursorPos, int64_t centre, int64_t xOffset)
{
    const double binHz = t.spanHz / static_cast<double>(kBins);
    if (cursorPos < -9998)
        return t.term1Hz + t.term2Hz - static_cast<double>(signedOffset(peakIndex)) * binHz;
    return t.term1Hz + t.term2Hz + static_cast<double>(cursorPos - centre - xOffset) * binHz;
}

QString frequencyLine(double hz, int64_t peakIndex)
{
    const QString k = Format(hz / 1000.0, "######.0000");
    return k.left(k.size() - 1) + QStringLiteral(".") + k.right(1) + QStringLiteral("    ") + Str(peakIndex);
}

int64_t traceIndex(int64_t L)
{
    const int64_t index = L >= 0 ? L : L + kBins;
    return std::clamp<int64_t>(index, 0, kBins - 1);
}

}
