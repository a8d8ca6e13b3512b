#include "mainwindow/selectionrules.h"

#include "platform/values/numbers.h"

#include <cmath>
#include <limits>

double nearestStepKHz(int64_t rowIndex, const QString& rowText)
{
    if (rowIndex <= 0)
        return 0.0;
    return Val(rowText);
}

double snapToStep(double kHz, double stepKHz)
{
    if (!(stepKHz > 0))
        return kHz;
    return stepKHz * Round(kHz / stepKHz);
}

double defaultEndFrequency(double& start, double defaultBandwidthKHz, const QString& modeText)
{
    const double b = defaultBandwidthKHz;
    if (!(b > 0))
        return start;
    if (modeText == QLatin1String("USB") || modeText == QLatin1String("LSB"))
        return b + start;
    start = start - b;
    return (b + b) + start;
}

namespace {
int64_t lengthAsInt64(uint64_t numberSeconds)
{
    constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(numberSeconds > kMax ? kMax : numberSeconds);
}
}  // namespace

SecondsSpan defaultSecondsAround(int64_t row, double defaultSeconds, uint64_t numberSeconds)
{
    const double r = double(row);
    SecondsSpan s;
    s.start = TruncSaturated(r - defaultSeconds * 0.5);
    if (s.start < 0)
        s.start = 0;
    s.end = TruncSaturated(defaultSeconds * 0.5 + r);
    if (s.end > lengthAsInt64(numberSeconds))
        s.end = lengthAsInt64(numberSeconds);
    return s;
}

int64_t clampToRecording(int64_t row, uint64_t numberSeconds)
{
    if (row < 0)
        return 0;
    return row > lengthAsInt64(numberSeconds) ? lengthAsInt64(numberSeconds) : row;
}

int64_t takeWholeSeconds(double& carry, double stepSeconds)
{
    if (!std::isfinite(carry) || carry * stepSeconds < 0)
        carry = 0;
    carry += stepSeconds;
    const double whole = std::trunc(carry);
    carry -= whole;
    return TruncSaturated(whole);
}

std::optional<FrequencyRange> rangeForBandwidth(int64_t modeIndex, FrequencyRange old, double bandwidthKHz)
{
    const double b = bandwidthKHz;
    switch (modeIndex) {
    case 0:  // AM
    case 1:  // SAM
    case 2:  // NFM
    case 3: {  // WFM
        const double centre = (old.low + old.high) * 0.5;
        return FrequencyRange{centre - b, centre + b};
    }
    case 4:  // USB
    case 6:  // CWU
        return FrequencyRange{old.low, old.low + b};
    case 5:  // LSB
    case 7:  // CWL
        return FrequencyRange{old.high - b, old.high};
    default:  // None, or no row
        return std::nullopt;
    }
}

EdgesToRound edgesToRound(const QString& modeText)
{
    if (modeText == QLatin1String("LSB"))
        return {true, false};
    if (modeText == QLatin1String("USB"))
        return {false, true};
    // NFM as the other double-sideband modes, as Set Bandwidth treats it.
    for (const char* both : {"AM", "SAM", "NFM", "WFM"})
        if (modeText == QLatin1String(both))
            return {true, true};
    return {};
}
