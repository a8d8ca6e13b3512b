#include "prefs/format/prefsrules.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

DbLimits PrefsRules::restoredDbLimits(double storedMin, double storedMax)
{
    DbLimits l{truncatedToInt32(storedMin), truncatedToInt32(storedMax)};
    if (l.min == 0 && l.max == 0)
        l = {-110, -80};
    return l;
}

double PrefsRules::restoredCwTone(double stored)
{
    if (!(stored > 0))  // also NaN
        return 800;
    return stored > 5000 ? 5000 : stored;
}

void PrefsRules::restoreMultifileWaterfall(PrefsData& d)
{
    if (d.multifileWaterfallMinDb == 0 && d.multifileWaterfallMaxDb == 0) {
        d.multifileWaterfallMinDb = -120;
        d.multifileWaterfallMaxDb = -40;
    }
    if (d.multifileWaterfallSecsPerLine <= 2)
        d.multifileWaterfallSecsPerLine = 15;
    if (d.multifileWaterfallWidth <= 1024)
        d.multifileWaterfallWidth = 1024;
}

double PrefsRules::restoredBandwidthPercent(double stored)
{
    if (!(stored >= 0))  // also NaN
        return 0;
    return stored > 100 ? 100 : stored;
}

int64_t PrefsRules::truncatedToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (v <= lo)
        return static_cast<int64_t>(lo);
    if (v >= hi)
        return static_cast<int64_t>(hi);
    return static_cast<int64_t>(std::trunc(v));
}

double PrefsRules::numberInText(const std::string& text)
{
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    if (*first == '+')
        ++first;
    double v = 0;
    const auto res = std::from_chars(first, last, v);
    if (res.ec != std::errc() || !std::isfinite(v))
        return 0;
    return v;
}

std::string PrefsRules::integerText(int64_t v)
{
    return std::to_string(v);
}

std::string PrefsRules::doubleText(double v)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
