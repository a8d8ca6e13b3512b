#include "mainwindow/waterfallgeometry.h"

#include "mainwindow/pictureoffset.h"
#include "platform/values/numbers.h"

double WaterfallGeometry::kHzPerPixel() const
{
    return (double(bandwidthHz) / 1000.0) / double(canvasWidth);
}

double WaterfallGeometry::leftEdgeKHz() const
{
    return double(centerHz) / 1000.0 + (double(bandwidthHz) / -1000.0) * 0.5;
}

double WaterfallGeometry::columnKHz(int64_t x) const
{
    return double(x) * kHzPerPixel() + leftEdgeKHz();
}

double WaterfallGeometry::hoverKHz(int64_t x) const
{
    // The product in doubles: an integer one overflows on a damaged header's band.
    const double b = double(bandwidthHz);
    return ((double(x) * b) / double(canvasWidth) + (double(centerHz) + b * -0.5)) / 1000.0;
}

int64_t WaterfallGeometry::columnOf(double kHz) const
{
    return TruncSaturated((kHz - leftEdgeKHz()) / kHzPerPixel());
}

int64_t WaterfallGeometry::rowAt(int64_t y) const
{
    // After the scroll range is set, the scroll bar of a picture shorter than
    // the canvas holds its negative maximum, so both forms agree there.
    if (!hasPicture)
        return y + scrollValue;
    return y - pictureOffset(canvasHeight, pictureHeight, scrollValue);
}

int64_t WaterfallGeometry::binAt(int64_t x) const
{
    return TruncSaturated(double(x) * 2048.0 / double(canvasWidth));
}
