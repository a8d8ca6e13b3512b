#pragma once
// Facts about a picture that a check can compare with what it expects: where
// rows hold anything but black, which column stands out from the rest of its
// row (a carrier in a waterfall, whatever the colour map), and how many
// pixels of an area are of one colour. Areas are given by their first and
// last column and row, both included, and are clipped to the picture.
#include <QImage>
#include <QRect>

#include <vector>

namespace pngcheck {

// An area from its first and last column and row, both included.
QRect areaOf(int firstX, int lastX, int firstY, int lastY);

struct RowRun {
    int first = 0;
    int last = 0;  // included
    bool operator==(const RowRun&) const = default;
};
// The runs of rows in which some pixel of `columns` (its rows ignored) is not
// black, top to bottom.
std::vector<RowRun> litRows(const QImage& image, const QRect& columns);

struct Standout {
    int column = -1;  // -1: the area holds no row
    int rows = 0;     // rows whose own standout column lies within the tolerance of `column`
    int total = 0;    // rows looked at
};
// For each row of `area`, the column whose colour lies farthest (sum of the
// channel differences) from the row's median colour; then the column with
// the most of those within `tolerance` of it (on a tie, the one most rows
// chose exactly, then the lowest).
Standout standoutColumn(const QImage& image, const QRect& area, int tolerance);

// Pixels of `area` that are exactly `colour` (alpha ignored).
int countColour(const QImage& image, const QRect& area, QRgb colour);
// Pixels of `area` that are not black.
int countLit(const QImage& image, const QRect& area);

}  // namespace pngcheck
