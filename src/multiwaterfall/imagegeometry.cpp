#include "multiwaterfall/imagegeometry.h"

#include "platform/values/numbers.h"

#include <algorithm>
#include <limits>

namespace multiwaterfall {

int64_t ImageGeometry::recordingRows() const
{
    return TruncSaturated(static_cast<double>(longestFileSeconds) / static_cast<double>(secsPerLine) + 2.0);
}

ImageGeometry geometryOf(const std::vector<ListedRecording>& list, int64_t imageWidth, int64_t secsPerLine)
{
    ImageGeometry g;
    g.imageWidth = imageWidth;
    g.secsPerLine = secsPerLine;
    double earliest = 1e50, latest = 0;
    for (const ListedRecording& r : list) {
        g.longestFileSeconds = std::max(g.longestFileSeconds, r.seconds);
        earliest = std::min(earliest, static_cast<double>(r.start));
        latest = std::max(latest, static_cast<double>(AddSaturated(r.start, r.seconds)));
    }
    if (list.empty())
        earliest = 0;
    g.firstTimestamp = earliest;
    g.seconds = latest - earliest;
    g.imageHeight = TruncSaturated(g.seconds / static_cast<double>(secsPerLine));
    return g;
}

TypedWhole typedWhole(const QString& text, int64_t fallback)
{
    const int64_t v = TruncSaturated(Val(text));
    if (v <= 0)
        return {fallback, Str(fallback)};
    return {v, std::nullopt};
}

int64_t firstRowOf(double start, double firstTimestamp, int64_t secsPerLine)
{
    return TruncSaturated((start - firstTimestamp) / static_cast<double>(secsPerLine) +
                          static_cast<double>(kTopHeaderHeight));
}

RowCopy clipRows(int64_t firstRow, int64_t lines, int64_t bitmapRows, int64_t imageHeight)
{
    const int64_t available = std::clamp<int64_t>(std::min(lines, bitmapRows), 0, std::numeric_limits<int32_t>::max());
    const int64_t top = kTopHeaderHeight, bottom = kTopHeaderHeight + std::max<int64_t>(imageHeight, 0);
    // Rows as [begin, end) in the composed image, then clipped.
    const int64_t begin = std::max(firstRow, top);
    const int64_t end = std::min(AddSaturated(firstRow, available), bottom);
    if (end <= begin)
        return {};
    return {begin - firstRow, begin, end - begin};
}

}  // namespace multiwaterfall
