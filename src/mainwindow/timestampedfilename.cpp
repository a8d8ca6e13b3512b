#include "mainwindow/timestampedfilename.h"

#include "platform/values/numbers.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

struct ModeFamily {
    const char* mode;
    const char* part;
    double (*frequency)(double low, double high);
};

double centre(double low, double high) { return (low + high) * 0.5; }
double lowEdge(double low, double) { return low; }
double highEdge(double, double high) { return high; }

const ModeFamily kFamilies[] = {
    {"AM", "AM", centre}, {"SAM", "AM", centre},   {"NFM", "FM", centre},
    {"WFM", "FM", centre}, {"USB", "USB", lowEdge}, {"LSB", "LSB", highEdge},
};

const std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr int64_t kFarSeconds = int64_t{1} << 40;

QString two(int v)
{
    return Format(v, QStringLiteral("00"));
}

}  // namespace

QString timestampedFilename(double lowKHz, double highKHz, const QString& modeText, const PlatformDate& start,
                            double startSeconds)
{
    QString part;
    double kHz = 0;
    for (const ModeFamily& f : kFamilies)
        if (modeText == QLatin1String(f.mode)) {
            part = QLatin1String(f.part);
            kHz = f.frequency(lowKHz, highKHz);
        }
    QString frequency = Format(kHz, QStringLiteral("#######.0"));
    if (frequency.startsWith(QLatin1Char('.')))
        frequency.prepend(QLatin1Char('0'));
    else if (frequency.startsWith(QStringLiteral("-.")))
        frequency.insert(1, QLatin1Char('0'));
    // a start field far beyond any recording is held where the calendar still counts
    const int64_t offset = std::clamp<int64_t>(TruncSaturated(startSeconds), -kFarSeconds, kFarSeconds);
    const PlatformDate at = PlatformDate::fromTotalSeconds(start.totalSeconds() + offset);
    const int month = at.month() >= 1 && at.month() <= 12 ? at.month() : 1;
    return frequency + QStringLiteral(" ") + part + QStringLiteral(" ") + two(at.day()) + QStringLiteral("-") +
           QLatin1String(kMonths[static_cast<size_t>(month - 1)]) + QStringLiteral("-") +
           Format(at.year(), QStringLiteral("0000")) + QStringLiteral(" ") + two(at.hour()) + QStringLiteral(".") +
           two(at.minute()) + QStringLiteral(".") + two(at.second()) + QStringLiteral(".wav");
}
