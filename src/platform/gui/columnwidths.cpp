#include "platform/gui/columnwidths.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

struct Entry {
    double pixels = 0;
    double percent = 0;
    double share = 0;
};

Entry parse(QString text)
{
    Entry e;
    text = text.trimmed();
    bool ok = false;
    if (text.isEmpty() || text == QLatin1String("*")) {
        e.share = 1;
    } else if (text.endsWith(QLatin1Char('*'))) {
        const double v = text.chopped(1).toDouble(&ok);
        e.share = ok && v > 0 ? v : 1;
    } else if (text.endsWith(QLatin1Char('%'))) {
        const double v = text.chopped(1).toDouble(&ok);
        e.percent = ok && v > 0 ? v : 0;
    } else {
        const double v = text.toDouble(&ok);
        if (ok && v >= 0)
            e.pixels = v;
        else
            e.share = 1;
    }
    return e;
}

}  // namespace

std::vector<int> ColumnWidths::resolve(const QString& widthText, int columns, int totalWidth)
{
    if (columns <= 0)
        return {};
    const double total = std::max(0, totalWidth);
    const QStringList parts = widthText.split(QLatin1Char(','));
    std::vector<Entry> entries(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i)
        entries[size_t(i)] = i < parts.size() && !widthText.isEmpty() ? parse(parts[i]) : Entry{0, 0, 1};

    double pixels = 0, percent = 0, shares = 0;
    for (const Entry& e : entries) {
        pixels += e.pixels;
        percent += e.percent * total / 100.0;
        shares += e.share;
    }
    const double roomForPercent = std::max(0.0, total - pixels);
    const double percentScale = percent > roomForPercent && percent > 0 ? roomForPercent / percent : 1.0;
    const double left = std::max(0.0, total - pixels - percent * percentScale);

    std::vector<int> widths;
    for (const Entry& e : entries) {
        double w = e.pixels + e.percent * total / 100.0 * percentScale;
        if (shares > 0)
            w += left * e.share / shares;
        widths.push_back(static_cast<int>(std::floor(w)));
    }
    return widths;
}
