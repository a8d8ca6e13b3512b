#pragma once
// 10 log10(p) for normal floats p > 0, within 1e-4 dB: far below a colour
// step (a 150 dB range over 1024 colours is 0.15 dB) and the level store's
// float rounding. The exponent comes from the float's bits, log2 of the
// mantissa m in [1, 2) from the series of atanh((m - 1) / (m + 1)). One
// std::log10 per column cost as much as the transform itself; this runs four
// or eight levels at a time.
#include "common/lanes.h"

namespace solkat {

// F: Float4 or Float8; I: the integers of as many lanes.
template <class F, class I>
SOLKAT_INLINE_LANES F tenLog10Lanes(F p)
{
    const I bits = reinterpret_cast<I>(p);
    const I e = ((bits >> 23) & 0xff) - 127;
    const F m = reinterpret_cast<F>((bits & 0x007fffff) | 0x3f800000);
    const F t = (m - 1.0f) / (m + 1.0f);
    const F t2 = t * t;
    const F log2m = 2.8853900817779268f * t * (1.0f + t2 * (1.0f / 3 + t2 * (1.0f / 5 + t2 * (1.0f / 7 + t2 * (1.0f / 9)))));
    return 3.0102999566398120f * (__builtin_convertvector(e, F) + log2m);
}

inline float tenLog10(float p)
{
    return tenLog10Lanes<Float4, Int4>(Float4{} + p)[0];
}

}
