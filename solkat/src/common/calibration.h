#pragma once
// One level calibration for everything the library reports in dBm (waterfall,
// S-meter, carrier spectrum): levels are taken in dBFS, where a full-scale
// complex tone (|I + jQ| = 1) reads 0 dBFS, and shown as dBm with this fixed
// offset. With it a typical recording's noise floor (about -90 to -120 dBFS
// per waterfall bin) and strong signals (-40 to 0 dBFS) fall inside the
// program's default range of -130 to 20 dBm.
#include <cmath>

namespace solkat {

inline constexpr double kDbmAtFullScale = -10.0;

// The lowest level reported; silence (all-zero samples) reads this, never -inf.
inline constexpr double kFloorDbm = -200.0;

// Level of a power relative to full scale (1.0 = a full-scale complex tone), in dBm.
inline double dbmFromPower(double powerFs)
{
    if (!(powerFs > 0.0))
        return kFloorDbm;
    const double dbm = 10.0 * std::log10(powerFs) + kDbmAtFullScale;
    return dbm < kFloorDbm ? kFloorDbm : dbm;
}

}
