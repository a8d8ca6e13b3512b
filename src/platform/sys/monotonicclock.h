#pragma once
// Seconds on a clock that only runs forward, whatever the wall clock does
// (daylight saving, time sync), for short intervals such as the waterfall's
// drag guard. Tests put their own clock in its place and advance it without
// sleeping.
#include <functional>

double monotonicSeconds();

// Replaces the clock until called again; an empty function restores the real one.
void setMonotonicClockForTesting(std::function<double()> clock);
