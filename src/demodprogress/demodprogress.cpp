#include "demodprogress/demodprogress.h"

#include "platform/values/numbers.h"

#include <algorithm>

DemodProgress::Reading DemodProgress::update(int64_t remaining, uint32_t reportedTotal)
{
    largestRemaining_ = std::max(largestRemaining_, remaining);
    const int64_t total = std::max<int64_t>(reportedTotal, largestRemaining_);
    const int64_t left = std::max<int64_t>(remaining, 0);
    Reading r;
    if (total == 0) {
        r.percent = 100;
    } else {
        const double t = static_cast<double>(total) / 1000.0, rem = static_cast<double>(left) / 1000.0;
        r.percent = static_cast<int>(std::clamp<int64_t>(TruncSaturated((t - rem) * 100.0 / t), 0, 100));
    }
    r.label = QString::number(r.percent) + QStringLiteral("% ") +
              Format(static_cast<double>(total - left) / 1000000.0, QStringLiteral("####.0")) + QStringLiteral(" of ") +
              Format(static_cast<double>(total) / 1000000.0, QStringLiteral("####.0")) + QStringLiteral(" Mbytes");
    return r;
}
