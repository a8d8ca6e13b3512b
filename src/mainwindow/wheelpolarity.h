#pragma once
// The user's wheel direction: true when "invert scroll wheel" is set, so
// every wheel step counts the other way. Read afresh at every wheel event.
bool wheelInverted();
