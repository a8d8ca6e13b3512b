#include "batch/batchjobfields.h"

#include "platform/values/numbers.h"

#include <cmath>

namespace {

// Reads `text` of the field `name` into `value` [kHz]; why that value is no
// frequency, or "" when it is one.
QString problemWith(const QString& name, const QString& text, double& value)
{
    value = Val(text);
    if (!std::isfinite(value))
        return QStringLiteral("the %1 \"%2\" is too large to be a frequency").arg(name, text);
    if (std::fabs(value) > BatchJobFields::kMaxKHz)
        return QStringLiteral("the %1 \"%2\" is outside -%3 to %3 kHz").arg(name, text, Str(BatchJobFields::kMaxKHz));
    return {};
}

}

BatchJobFields::Read BatchJobFields::read(const QString& low, const QString& high, const QString& pbt)
{
    Read r;
    r.problem = problemWith(QStringLiteral("Low kHz"), low, r.lowKHz);
    if (r.problem.isEmpty())
        r.problem = problemWith(QStringLiteral("High kHz"), high, r.highKHz);
    if (r.problem.isEmpty())
        r.problem = problemWith(QStringLiteral("PBT kHz"), pbt, r.pbtKHz);
    return r;
}
