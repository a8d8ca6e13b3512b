#include "mainwindow/frequencyaxisticks.h"

#include "platform/values/numbers.h"

#include <array>
#include <cmath>

namespace FrequencyAxisTicks {

std::optional<int64_t> stepKHz(double widthPx, double spanKHz)
{
    const int64_t maxLabels = TruncSaturated(widthPx / 50.0);
    if (maxLabels < 1)
        return std::nullopt;
    static constexpr std::array<int64_t, 9> steps{10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
    for (int64_t step : steps)
        if (static_cast<double>(maxLabels) >= spanKHz / static_cast<double>(step))
            return step;
    return std::nullopt;
}

std::vector<int64_t> ticksKHz(uint64_t centreHz, uint64_t bandwidthHz, int64_t stepKHz)
{
    const double centre = static_cast<double>(centreHz);
    const double half = static_cast<double>(bandwidthHz) * 0.5;
    const double low = (centre - half) / 1000.0;
    const double high = (centre + half) / 1000.0;
    const double step = static_cast<double>(stepKHz);
    const int64_t first = stepKHz * (TruncSaturated(std::trunc(low) / step) - 1);
    const int64_t last = stepKHz * (TruncSaturated(std::trunc(high) / step) + 1);
    std::vector<int64_t> ticks;
    for (int64_t tick = first; tick <= last; tick += stepKHz)
        ticks.push_back(tick);
    return ticks;
}

std::vector<int64_t> ticksForAxis(double widthPx, uint64_t centreHz, uint64_t bandwidthHz)
{
    if (bandwidthHz < 1 || static_cast<int64_t>(bandwidthHz) < 1)
        return {};
    const std::optional<int64_t> step = stepKHz(widthPx, static_cast<double>(bandwidthHz) / 1000.0);
    if (!step)
        return {};
    return ticksKHz(centreHz, bandwidthHz, *step);
}

}
