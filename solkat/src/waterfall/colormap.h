#pragma once
// solkat_cmap: dB levels to 32-bit pixels. A pixel is the 32-bit word
// 0xffRRGGBB in machine byte order, which a QImage::Format_RGB32 view of the
// bitmap shows as it is. Mode 1 is a perceptual colour ramp (dark blue
// through green and yellow to dark red, turbo-like); mode 0 a grey ramp from
// black to white. Levels below the minimum take the weakest colour, above the
// maximum the strongest. An empty range (min == max, or not finite) shows
// each level as weakest below the minimum and strongest from it on; an
// inverted range (min > max) inverts the ramp.
#include <cstddef>
#include <cstdint>

#include "common/lanes.h"
#include "solkat.h"

typedef struct solkat_cmap_s* solkat_cmap;

SOLKAT_API solkat_cmap solkat_cmap_create(void);
SOLKAT_API void solkat_cmap_destroy(solkat_cmap _q);

// _mode : 1 or more colour ramp, below 1 grey ramp
SOLKAT_API int solkat_cmap_set_mode(solkat_cmap _q, int64_t _mode);
SOLKAT_API int64_t solkat_cmap_get_mode(solkat_cmap _q);
// _minDb : level of the weakest colour [dB]; _maxDb : of the strongest [dB]
SOLKAT_API int solkat_cmap_set_range(solkat_cmap _q, double _minDb, double _maxDb);

// The pixel of one level.
SOLKAT_API uint32_t solkat_cmap_pixel(solkat_cmap _q, float _db);

// Paints _n levels into one bitmap row.
//  _db          : levels [size: _n]
//  _row         : first pixel of the row
//  _pixelBytes  : bytes per pixel (4 for RGB32; fewer keep the low bytes of
//                 the word, more leave the extra bytes as they are)
SOLKAT_API int solkat_cmap_execute_block(solkat_cmap _q, const float* _db, size_t _n, uint8_t* _row, int64_t _pixelBytes);

// The RGB32 colouring for loops that colour levels as they compute them: the
// ramp's table and the scaling of a level to its index there.
struct solkat_cmap_rgb32 {
    const uint32_t* table; // [size: solkat::kColourSteps]
    float minDb;
    float scale;
};
// False (nothing set) for an empty range, which such loops leave to
// solkat_cmap_execute_block. The table lives until the next set_mode.
SOLKAT_API bool solkat_cmap_get_rgb32(solkat_cmap _q, solkat_cmap_rgb32* _out);

namespace solkat {

inline constexpr int kColourSteps = 1024;

// Table index of each lane's level; F: Float4 or Float8, I: as many integers.
template <class F, class I>
SOLKAT_INLINE_LANES I colourIndexLanes(F db, float minDb, float scale)
{
    const F zero = {};
    const F top = zero + static_cast<float>(kColourSteps - 1);
    F pos = (db - minDb) * scale;
    pos = zero < pos ? pos : zero; // also NaN
    pos = pos < top ? pos : top;
    return __builtin_convertvector(pos, I);
}

}
