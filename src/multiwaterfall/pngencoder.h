#pragma once
// A PNG encoder for the composed waterfall picture, written for speed: 8-bit
// RGB, one fixed row filter instead of libpng's per-row trial of all five,
// deflated row by row straight into the device in IDAT chunks of at most
// kIdatBytes, so no encoded copy of the picture is held in memory.
#include <QString>

class QImage;
class QIODevice;

namespace multiwaterfall {

// Which filter every row gets (PNG filter types 0 and 2).
enum class PngRowFilter { None = 0, Up = 2 };

struct PngEncoding {
    int zlibLevel = 1;  // 0 (stored) ... 9
    PngRowFilter filter = PngRowFilter::None;
};

// Writes `image` (any format; RGB32 is read as it is, others converted, alpha
// dropped) to `device`. Empty when written, else why not.
QString writePng(const QImage& image, QIODevice& device, const PngEncoding& encoding = {});

}  // namespace multiwaterfall
