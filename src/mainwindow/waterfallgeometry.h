#pragma once
// How canvas pixels of the main window's waterfall map to kHz and to seconds
// of recording. The canvas spans the recording's whole band at any width;
// one picture row (one second) is drawn per canvas pixel, placed as the
// paint places it (pictureoffset.h). Plain values, no window: the selection
// handlers fill one from the controls at each event.
#include <cstdint>

struct WaterfallGeometry {
    uint64_t bandwidthHz = 0;
    uint64_t centerHz = 0;
    int64_t canvasWidth = 0;
    int64_t canvasHeight = 0;
    bool hasPicture = false;
    int64_t pictureHeight = 0;  // rows; read only with a picture
    int64_t scrollValue = 0;    // the vertical scroll bar's value

    // (B / 1000) / W: 0 for a band of 0 Hz, not finite for a canvas of no width.
    double kHzPerPixel() const;
    // The frequency at the canvas's left edge.
    double leftEdgeKHz() const;
    // The frequency of column x, as the press, drag and finder take it.
    double columnKHz(int64_t x) const;
    // The same in the hover read-out's form (hertz first), equal up to rounding.
    double hoverKHz(int64_t x) const;
    // The column of a frequency, truncated toward zero and held to the Int64
    // range (a band of 0 Hz puts every frequency at one end).
    int64_t columnOf(double kHz) const;
    // The picture row (second of recording) drawn at canvas y; with no picture
    // y plus the scroll value. Not limited to the recording.
    int64_t rowAt(int64_t y) const;
    // The dB bin (0 .. 2047 inside the canvas) under column x.
    int64_t binAt(int64_t x) const;
};
