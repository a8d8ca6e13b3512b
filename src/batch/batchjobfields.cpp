#include "batch/batchjobfields.h"

#include "platform/values/numbers.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Why `text` is no usable value for the field `name` [kHz]; "" when it is,
// and then `value` holds it, read as every other part of the program reads it.
QString problemWith(const QString& name, const QString& text, double& value)
{
    // ASCII digits only: Val reads no others.
    static const QRegularExpression plain(QStringLiteral("^[ \\t]*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?[ \\t]*$"));
    if (text.trimmed().isEmpty())
        return QStringLiteral("the %1 field is empty").arg(name);
    if (!plain.match(text).hasMatch())
        return QStringLiteral("the %1 \"%2\" is not a number").arg(name, text);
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
