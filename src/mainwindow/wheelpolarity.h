#pragma once
// The user's wheel direction: true when "invert scroll wheel" is set, so
// every wheel step counts the other way. Read afresh at every wheel event.
bool wheelInverted();

#include <cstdint>

// A wheel step counted the user's way: negated when the wheel is inverted.
int64_t signedWheelStep(int64_t delta);
// The low-edge field's wheel step: five times with Option, ten times with
// Command (both: fifty), counted the user's way.
int64_t lowEdgeWheelStep(int64_t deltaY, bool option, bool command);
