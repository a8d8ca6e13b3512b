#pragma once
// The rules of the waterfall selection that need no window: snapping to the
// Nearest step, the default-width range and span of an Option press, the
// drag's second limits, the Control wheel's whole seconds, and what the Set
// Bandwidth and Zero Frequency commands do in each mode.
#include <QString>
#include <cstdint>
#include <optional>

// The Nearest pop-up's step in kHz: 0 (snap nothing) for row 0 "Free" and
// for no row at all, else the number its row text begins with.
double nearestStepKHz(int64_t rowIndex, const QString& rowText);

// kHz snapped to a multiple of stepKHz (halves away from zero); a step of 0
// or less leaves it as it is.
double snapToStep(double kHz, double stepKHz);

// The high edge of a range of the default bandwidth whose low edge is
// `start`. USB and LSB extend upward from start; every other mode text
// centres the range on start, so start moves down by the bandwidth. A
// bandwidth of 0 or less gives start back, unmoved.
double defaultEndFrequency(double& start, double defaultBandwidthKHz, const QString& modeText);

struct SecondsSpan {
    int64_t start = 0;
    int64_t end = 0;
};

// The Option press's span of `defaultSeconds` around `row`, each end
// truncated toward zero, held to 0 below and to the recording's length above.
SecondsSpan defaultSecondsAround(int64_t row, double defaultSeconds, uint64_t numberSeconds);

// A row held to 0 .. numberSeconds (the end of the recording included).
int64_t clampToRecording(int64_t row, uint64_t numberSeconds);

// The Control wheel moves the start second by whole seconds only. Quarter
// seconds gather in `carry` until they make a whole one, so four one-unit
// notches move one second as one four-unit event does; a step the other way
// drops what had gathered. Returns the whole seconds to move now.
int64_t takeWholeSeconds(double& carry, double stepSeconds);

struct FrequencyRange {
    double low = 0;
    double high = 0;
};

// Set Bandwidth in the mode of row `modeIndex`: AM, SAM, NFM and WFM put the
// bandwidth on each side of the old centre, USB and CWU keep the low edge,
// LSB and CWL the high one; "None" and no row change nothing.
std::optional<FrequencyRange> rangeForBandwidth(int64_t modeIndex, FrequencyRange old, double bandwidthKHz);

// Which edges Zero Frequency rounds to whole kHz, the high one first.
struct EdgesToRound {
    bool high = false;
    bool low = false;
};
EdgesToRound edgesToRound(const QString& modeText);
