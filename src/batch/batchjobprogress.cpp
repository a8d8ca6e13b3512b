#include "batch/batchjobprogress.h"

#include "platform/values/numbers.h"

#include <algorithm>

BatchJobProgress::Shown BatchJobProgress::update(int64_t left, uint32_t reported)
{
    const uint64_t remaining = left > 0 ? static_cast<uint64_t>(left) : 0;
    largestLeft_ = std::max(largestLeft_, remaining);
    const uint64_t total = std::max<uint64_t>(reported, largestLeft_);
    Shown s;
    if (total == 0) {
        s.percent = 100;
    } else {
        const double a = static_cast<double>(total) / 1000.0;
        const double b = static_cast<double>(remaining) / 1000.0;
        s.percent = std::clamp<int64_t>(TruncSaturated((a - b) * 100.0 / a), 0, 100);
    }
    const double doneMb = static_cast<double>(total - std::min(total, remaining)) / 1000000.0;
    const double totalMb = static_cast<double>(total) / 1000000.0;
    s.text = QString::number(s.percent) + QStringLiteral("% ") + Format(doneMb, QStringLiteral("####.0"))
        + QStringLiteral(" of ") + Format(totalMb, QStringLiteral("####.0")) + QStringLiteral(" Mbytes");
    return s;
}
