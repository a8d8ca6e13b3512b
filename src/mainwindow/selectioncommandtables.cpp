#include "mainwindow/selectioncommandtables.h"

#include <stdexcept>
#include <string>

const std::array<FrequencyShift, 16> kFrequencyShifts{{
    {"BevelButtonDown1kHz", -1},
    {"BevelButtonDownPoint5kHz", -0.5},
    {"BevelButtonDownPoint1kHz", -0.1},
    {"BevelButtonUpPoint1kHz", 0.1},
    {"BevelButtonUpPoint5kHz", 0.5},
    {"BevelButtonUp1kHz", 1},
    {"EditShiftDemodFreqDown10kHz", -10},
    {"EditShiftDemodFreqDown5kHz", -5},
    {"EditShiftDemodFreqDown1kHz", -1},
    {"EditShiftDemodFreqDown05kHz", -0.5},
    {"EditShiftDemodFreqDown01kHz", -0.1},
    {"EditShiftDemodFreqUp01kHz", 0.1},
    {"EditShiftDemodFreqUp05kHz", 0.5},
    {"EditShiftDemodFreqUp1kHz", 1},
    {"EditShiftDemodFreqUp5kHz", 5},
    {"EditShiftDemodFreqUp10kHz", 10},
}};

const std::array<BandwidthPreset, 9> kBandwidthPresets{{
    {"EditSetBandwidthTo1kHz", 1},
    {"EditSetBandwidthTo15kHz", 1.5},
    {"EditSetBandwidthTo2kHz", 2},
    {"EditSetBandwidthTo25kHz", 2.5},
    {"EditSetBandwidthTo3kHz", 3},
    {"EditSetBandwidthTo35kHz", 3.5},
    {"EditSetBandwidthTo4kHz", 4},
    {"EditSetBandwidthTo45kHz", 4.5},
    {"EditSetBandwidthTo5kHz", 5},
}};

// In screen order: start later, start earlier, end earlier, end later.
const std::array<SecondsNudge, 4> kSecondsNudges{{
    {"CanvasButton1", false, 1, 10},
    {"CanvasButton4", false, -1, -10},
    {"CanvasButton2", true, -1, -10},
    {"CanvasButton3", true, 1, 10},
}};

namespace {
template <class Row, size_t N>
const Row& rowNamed(const std::array<Row, N>& table, const char* Row::*name, std::string_view wanted)
{
    for (const Row& r : table)
        if (wanted == r.*name)
            return r;
    throw std::out_of_range("no command row named " + std::string(wanted));
}
}  // namespace

const FrequencyShift& frequencyShift(std::string_view trigger)
{
    return rowNamed(kFrequencyShifts, &FrequencyShift::trigger, trigger);
}

const BandwidthPreset& bandwidthPreset(std::string_view item)
{
    return rowNamed(kBandwidthPresets, &BandwidthPreset::item, item);
}

const SecondsNudge& secondsNudge(std::string_view button)
{
    return rowNamed(kSecondsNudges, &SecondsNudge::button, button);
}
