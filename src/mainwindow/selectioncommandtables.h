#pragma once
// The commands that differ only in a constant, one row each, named by the
// control or menu item that triggers them: each handler looks its row up by
// that name and hands it to the one routine of its kind.
#include <array>
#include <string_view>

// Moves both edges of the demodulation range by stepKHz.
struct FrequencyShift {
    const char* trigger;  // step button or Edit-menu item
    double stepKHz;
};
extern const std::array<FrequencyShift, 16> kFrequencyShifts;

// Sets the range to a bandwidth of kHz by mode.
struct BandwidthPreset {
    const char* item;
    double kHz;
};
extern const std::array<BandwidthPreset, 9> kBandwidthPresets;

// Steps the start or the end second by one of two steps: the plain click's,
// or the contextual click's.
struct SecondsNudge {
    const char* button;
    bool endSecond;  // else the start second
    double plainStep;
    double contextualStep;
};
extern const std::array<SecondsNudge, 4> kSecondsNudges;

// The row of a trigger; a name not in its table is a programming error and
// throws std::out_of_range.
const FrequencyShift& frequencyShift(std::string_view trigger);
const BandwidthPreset& bandwidthPreset(std::string_view item);
const SecondsNudge& secondsNudge(std::string_view button);
