#include "pngcheck/imagefacts.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace pngcheck {

namespace {

QRgb pixelAt(const QImage& image, int x, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & 0x00ffffffu;
}

QImage asRgb32(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

int channelDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The per-channel median colour of row y over the columns of `area`.
QRgb medianColour(const QImage& image, const QRect& area, int y, std::array<std::vector<int>, 3>& channels)
{
    for (auto& c : channels)
        c.clear();
    for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb p = pixelAt(image, x, y);
        channels[0].push_back(qRed(p));
        channels[1].push_back(qGreen(p));
        channels[2].push_back(qBlue(p));
    }
    std::array<int, 3> m{};
    for (size_t i = 0; i < 3; ++i) {
        auto middle = channels[i].begin() + std::ptrdiff_t(channels[i].size() / 2);
        std::nth_element(channels[i].begin(), middle, channels[i].end());
        m[i] = *middle;
    }
    return qRgb(m[0], m[1], m[2]);
}

}  // namespace

QRect areaOf(int firstX, int lastX, int firstY, int lastY)
{
    return QRect(QPoint(firstX, firstY), QPoint(lastX, lastY));
}

std::vector<RowRun> litRows(const QImage& source, const QRect& columns)
{
    const QImage image = asRgb32(source);
    const QRect area = QRect(columns.left(), 0, columns.width(), image.height()) & image.rect();
    std::vector<RowRun> runs;
    if (area.isEmpty())
        return runs;
    for (int y = 0; y < image.height(); ++y) {
        bool lit = false;
        for (int x = area.left(); x <= area.right() && !lit; ++x)
            lit = pixelAt(image, x, y) != 0;
        if (!lit)
            continue;
        if (!runs.empty() && runs.back().last == y - 1)
            runs.back().last = y;
        else
            runs.push_back({y, y});
    }
    return runs;
}

Standout standoutColumn(const QImage& source, const QRect& wanted, int tolerance)
{
    const QImage image = asRgb32(source);
    const QRect area = wanted & image.rect();
    Standout s;
    if (area.isEmpty())
        return s;
    std::vector<int> perColumn(size_t(area.width()), 0);
    std::array<std::vector<int>, 3> channels;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb median = medianColour(image, area, y, channels);
        int best = area.left(), bestDistance = -1;
        for (int x = area.left(); x <= area.right(); ++x)
            if (const int d = channelDistance(pixelAt(image, x, y), median); d > bestDistance) {
                best = x;
                bestDistance = d;
            }
        ++perColumn[size_t(best - area.left())];
        ++s.total;
    }
    int bestExact = -1;
    for (int c = 0; c < area.width(); ++c) {
        int near = 0;
        for (int x = std::max(0, c - tolerance); x <= std::min(area.width() - 1, c + tolerance); ++x)
            near += perColumn[size_t(x)];
        const int exact = perColumn[size_t(c)];
        if (near > s.rows || (near == s.rows && exact > bestExact)) {
            s.rows = near;
            s.column = area.left() + c;
            bestExact = exact;
        }
    }
    return s;
}

int countColour(const QImage& source, const QRect& wanted, QRgb colour)
{
    const QImage image = asRgb32(source);
    const QRect area = wanted & image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += pixelAt(image, x, y) == (colour & 0x00ffffffu);
    return n;
}

int countLit(const QImage& source, const QRect& area)
{
    return (area & source.rect()).width() * (area & source.rect()).height() - countColour(source, area, qRgb(0, 0, 0));
}

}  // namespace pngcheck
