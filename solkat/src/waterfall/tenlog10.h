#pragma once
// 10 log10(p) for normal floats p > 0, within 1e-4 dB: far below a colour
// step (a 150 dB range over 1024 colours is 0.15 dB) and the level store's
// float rounding. The exponent comes from the float's bits, log2 of the
// mantissa m in [1, 2) from the series of atanh((m - 1) / (m + 1)). One
// std::log10 per column cost as much as the transform itself; this runs four
// levels at a time.
#include "waterfall/lanes.h"

namespace solkat {

inline Float4 tenLog10(Float4 p)
{
    const Int4 bits = reinterpret_cast<Int4>(p);
    const Int4 e = ((bits >> 23) & 0xff) - 127;
    const Float4 m = reinterpret_cast<Float4>((bits & 0x007fffff) | 0x3f800000);
    const Float4 t = (m - 1.0f) / (m + 1.0f);
    const Float4 t2 = t * t;
    const Float4 log2m = 2.8853900817779268f * t * (1.0f + t2 * (1.0f / 3 + t2 * (1.0f / 5 + t2 * (1.0f / 7 + t2 * (1.0f / 9)))));
    return 3.0102999566398120f * (__builtin_convertvector(e, Float4) + log2m);
}

inline float tenLog10(float p)
{
    const Float4 v = {p, p, p, p};
    return tenLog10(v)[0];
}

}
