#include "mainwindow/waterfalltitles.h"

#include "platform/values/numbers.h"

#include <algorithm>

namespace WaterfallTitles {

int64_t percent(uint64_t part, uint64_t whole)
{
    if (whole == 0)
        return 0;
    return static_cast<int64_t>(Round(static_cast<double>(part) * 100.0 / static_cast<double>(whole)));
}

QString plainLoading(const QString& name, uint64_t secondsQueued, uint64_t numberSeconds)
{
    return name + QStringLiteral(" ") + Str(percent(secondsQueued, numberSeconds)) + QStringLiteral("% loaded");
}

QString chainLoading(uint64_t memberIndex, uint64_t memberCount, const QString& memberName, uint64_t bytesRead,
                     uint64_t memberLength)
{
    const uint64_t shown = std::min(memberIndex + 1, memberCount);
    return QStringLiteral("File ") + Str(shown) + QStringLiteral(" of ") + Str(memberCount) + QStringLiteral(" ") +
           memberName + QStringLiteral(" ") + Str(percent(bytesRead, memberLength)) + QStringLiteral("% loaded");
}

QString completed(const QString& name, uint64_t centreHz, uint64_t samplesPerSec, uint64_t numberSeconds,
                  const QString& formatName)
{
    const double rate = static_cast<double>(samplesPerSec);
    const QString rateText = samplesPerSec >= 1000000 ? Format(rate / 1000000.0, "###.0") + QStringLiteral(" MHz - ")
                                                      : Format(rate / 1000.0, "###.0") + QStringLiteral(" kHz - ");
    return name + QStringLiteral(" - ") + QStringLiteral("Center: ") +
           Format(static_cast<double>(centreHz) / 1000000.0, "##.000") + QStringLiteral(" MHz  - ") +
           QStringLiteral("Rate: ") + rateText + Str(numberSeconds) + QStringLiteral(" seconds - Format: ") +
           formatName;
}

}
