#pragma once
// Level calibration used by the S-meter, the carrier spectrum and the AGC:
// dBFS (a full-scale complex tone reads 0) plus a fixed offset, shown as dBm.
#include <cmath>

namespace solkat::cal {

inline constexpr double kDbmAtFullScale = -10.0;
inline constexpr double kFloorDbm = -200.0;

inline double dbmFromPower(double powerFs)
{
    if (!(powerFs > 0.0))
        return kFloorDbm;
    const double dbm = 10.0 * std::log10(powerFs) + kDbmAtFullScale;
    return dbm < kFloorDbm ? kFloorDbm : dbm;
}

}
