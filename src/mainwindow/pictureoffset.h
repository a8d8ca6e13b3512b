#pragma once
// Where the waterfall picture sits on its canvas. Row r of the picture (one
// second of recording) is drawn at canvas y = pictureOffset + r. A picture
// shorter than the canvas sits at the bottom and ignores the scroll bar;
// otherwise the scroll bar's value is the first row shown.
#include <cstdint>

inline int64_t pictureOffset(int64_t canvasHeight, int64_t pictureHeight, int64_t scrollValue)
{
    return canvasHeight > pictureHeight ? canvasHeight - pictureHeight : -scrollValue;
}
