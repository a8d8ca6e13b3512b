#include "dsp/demodtuning.h"

#include <algorithm>
#include <cmath>

namespace dsp {

double cwToneInUseHz(double prefsCwToneHz)
{
    return prefsCwToneHz > 0 ? prefsCwToneHz : 800.0;
}

DemodTuning demodTuningFor(int64_t modeIndex, double lowKHz, double highKHz, double pbtKHz, double cwToneHz)
{
    const bool upper = modeIndex == static_cast<int64_t>(ModeIndex::CWU);
    if (!upper && modeIndex != static_cast<int64_t>(ModeIndex::CWL))
        return {modeIndex, lowKHz, highKHz, pbtKHz};

    const double c = (lowKHz + highKHz) * 0.5;
    const double bw = highKHz - lowKHz;
    const double t = cwToneInUseHz(cwToneHz) / 1000.0;
    // libsolkat orders the edges itself, so its filter is |bw| wide
    const double tuning = std::max(t - std::fabs(bw) * 0.5, 0.0);
    if (upper)
        return {static_cast<int64_t>(ModeIndex::USB), c - t, (bw + c) - t, tuning};
    return {static_cast<int64_t>(ModeIndex::LSB), (c - bw) + t, c + t, -tuning};
}

}
