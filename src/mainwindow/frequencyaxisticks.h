#pragma once
// The tick rule of a frequency axis, shared by every axis drawn over a
// waterfall: which step the labels take so they never crowd, and which tick
// values lie around a recording's band. Each axis maps a tick to its own x
// and draws it its own way.
#include <cstdint>
#include <optional>
#include <vector>

namespace FrequencyAxisTicks {

// The tick step in kHz for an axis `widthPx` pixels wide over a band of
// `spanKHz`: the first of 10, 20, 50, 100, 200, 500, 1000, 2000, 5000 that
// keeps at most one label per 50 pixels. None when the axis is narrower than
// 50 pixels or the band is too wide for the largest step.
std::optional<int64_t> stepKHz(double widthPx, double spanKHz);

// The ticks [kHz] from one step below the step multiple at or below the
// band's low edge to one step above the one at or below its high edge;
// `stepKHz` > 0. The caller skips those it cannot place.
std::vector<int64_t> ticksKHz(uint64_t centreHz, uint64_t bandwidthHz, int64_t stepKHz);

// Both together for an axis of `widthPx` over a recording's band; empty when
// the band is below 1 Hz or no step fits.
std::vector<int64_t> ticksForAxis(double widthPx, uint64_t centreHz, uint64_t bandwidthHz);

}
