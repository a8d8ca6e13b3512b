#pragma once
// The composed picture of a multi-file waterfall and how a list of
// recordings sets its size. The picture is a frequency band kTopHeaderHeight
// rows high over the waterfall area (imageWidth columns, imageHeight rows),
// with a time band kRightHeaderWidth columns wide beside the waterfall
// area. Row kTopHeaderHeight + i stands for the recording time
// firstTimestamp + i * secsPerLine.
#include "multiwaterfall/listedrecording.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace multiwaterfall {

inline constexpr int64_t kTopHeaderHeight = 20;
inline constexpr int64_t kRightHeaderWidth = 80;
// Waterfall rows beyond this are refused (the window's note says so).
inline constexpr int64_t kMostImageRows = 32767;
// What an image width or seconds-per-line field falls back to when its
// number is below 1.
inline constexpr int64_t kFallbackImageWidth = 1024;
inline constexpr int64_t kFallbackSecsPerLine = 60;

struct ImageGeometry {
    double firstTimestamp = 0;  // Unix seconds of the first waterfall row: the earliest start
    double seconds = 0;         // earliest start to latest end, gaps included, overlaps once
    int64_t longestFileSeconds = 0;
    int64_t imageWidth = 1;
    int64_t secsPerLine = 1;
    int64_t imageHeight = 0;  // waterfall rows

    int64_t composedWidth() const { return imageWidth + kRightHeaderWidth; }
    int64_t composedHeight() const { return imageHeight + kTopHeaderHeight; }
    // Rows of the bitmap one recording is painted into.
    int64_t recordingRows() const;
};

// The geometry of a non-empty list at the given width and seconds per line
// (both at least 1).
ImageGeometry geometryOf(const std::vector<ListedRecording>& list, int64_t imageWidth, int64_t secsPerLine);

// A whole number typed into a field: its number truncated toward zero. A
// result below 1 is replaced by `fallback`, and the field is to show it.
struct TypedWhole {
    int64_t value = 0;
    std::optional<QString> replacementText;
};
TypedWhole typedWhole(const QString& text, int64_t fallback);

// The composed-image row of the first line of a recording that starts at
// `start`: trunc((start - firstTimestamp) / secsPerLine + kTopHeaderHeight).
int64_t firstRowOf(double start, double firstTimestamp, int64_t secsPerLine);

// Which rows of a recording's bitmap go where in the composed image: `lines`
// rows from bitmap row 0 (at most `bitmapRows`) placed from row `firstRow`
// on, clipped to the waterfall area. `rows` 0: nothing to copy.
struct RowCopy {
    int64_t sourceRow = 0;
    int64_t destRow = 0;
    int64_t rows = 0;
};
RowCopy clipRows(int64_t firstRow, int64_t lines, int64_t bitmapRows, int64_t imageHeight);

}  // namespace multiwaterfall
