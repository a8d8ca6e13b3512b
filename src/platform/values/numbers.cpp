#include "platform/values/numbers.h"

#include <QByteArray>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <string>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest prefix of `t` that is a decimal number in the "C"
// form: optional sign, digits, optional point and digits, optional exponent.
size_t numberPrefixLength(std::string_view t)
{
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        if (j < t.size() && isDigit(t[j])) {
            while (j < t.size() && isDigit(t[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// Whether an unsigned decimal number that a double cannot hold is too small
// (below 1 in magnitude) rather than too large.
bool underflowed(std::string_view number)
{
    long long exponent = 0;
    if (const size_t e = number.find_first_of("eE"); e != std::string_view::npos) {
        std::string_view exp = number.substr(e + 1);
        if (!exp.empty() && exp.front() == '+')
            exp.remove_prefix(1);
        if (std::from_chars(exp.data(), exp.data() + exp.size(), exponent).ec == std::errc::result_out_of_range)
            return exp.front() == '-';
        number = number.substr(0, e);
    }
    const size_t point = number.find('.');
    const std::string_view intPart = number.substr(0, point);
    if (const size_t first = intPart.find_first_not_of('0'); first != std::string_view::npos)
        return static_cast<long long>(intPart.size() - first) + exponent <= 0;
    const std::string_view frac = point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    const size_t lead = frac.find_first_not_of('0');
    return lead == std::string_view::npos || exponent - static_cast<long long>(lead) <= 0;
}

}

double Val(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    text.remove_prefix(start);
    const size_t n = numberPrefixLength(text);
    if (n == 0)
        return 0.0;
    // strtod would honour the C locale's decimal mark; from_chars does not
    // take a leading '+', so drop it first.
    std::string_view number = text.substr(0, n);
    if (number.front() == '+')
        number.remove_prefix(1);
    double value = 0.0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        const bool negative = number.front() == '-';
        if (negative)
            number.remove_prefix(1);
        if (underflowed(number))
            return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

double Val(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return Val(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString Str(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0.0)
        return QStringLiteral("0");  // also for -0.0
    char buf[64];
    const double magnitude = std::fabs(value);
    // Plain decimals for the range people type; an exponent only beyond it.
    const bool plain = magnitude >= 1e-5 && magnitude < 1e16;
    const auto res = plain ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                           : std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

QString StrField(double value)
{
    if (!std::isfinite(value))
        return Str(value);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    double cut = value;
    std::from_chars(buf, res.ptr, cut);
    return Str(cut);
}

QString Str(int64_t value) { return QString::number(static_cast<qlonglong>(value)); }
QString Str(int value) { return QString::number(value); }
QString Str(uint64_t value) { return QString::number(static_cast<qulonglong>(value)); }

double Round(double value) { return std::round(value); }

namespace {

struct Mask {
    QString intPart;   // mask characters before the point, sign removed
    int decimals = 0;  // "0" or "#" places after the point
    bool hasPoint = false;
};

Mask parseMask(const QString& mask)
{
    Mask m;
    QString body = mask;
    if (body.startsWith(QLatin1Char('-')))
        body.remove(0, 1);
    const int point = body.indexOf(QLatin1Char('.'));
    m.hasPoint = point >= 0;
    m.intPart = m.hasPoint ? body.left(point) : body;
    if (m.hasPoint) {
        for (QChar c : body.mid(point + 1))
            if (c == QLatin1Char('0') || c == QLatin1Char('#'))
                ++m.decimals;
    }
    return m;
}

// Integer digits of the rounded value under the integer part of the mask:
// "0" places from the right are filled with zeros, extra digits go in
// front, and groups of three are separated where the mask has a comma.
QString formatIntegerPart(const std::string& digits, const QString& maskInt)
{
    int forcedFromRight = 0;
    for (int i = maskInt.size() - 1, seen = 0; i >= 0; --i) {
        const QChar c = maskInt[i];
        if (c != QLatin1Char('0') && c != QLatin1Char('#'))
            continue;
        ++seen;
        if (c == QLatin1Char('0'))
            forcedFromRight = seen;
    }
    QString d = digits == "0" ? QString() : QString::fromStdString(digits);
    while (d.size() < forcedFromRight)
        d.prepend(QLatin1Char('0'));
    if (!maskInt.contains(QLatin1Char(',')))
        return d;
    QString out;
    for (int i = 0; i < d.size(); ++i) {
        if (i > 0 && (d.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += d[i];
    }
    return out;
}

// Rounds the decimal digits `intDigits`.`fracDigits` to `decimals` places,
// half away from zero (the sign is handled by the caller).
void roundDigits(std::string& intDigits, std::string& fracDigits, int decimals)
{
    const bool roundUp = fracDigits.size() > static_cast<size_t>(decimals) && fracDigits[decimals] >= '5';
    fracDigits.resize(static_cast<size_t>(decimals), '0');
    std::string all = intDigits + fracDigits;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[i] == '9')
            all[i--] = '0';
        if (i >= 0)
            ++all[i];
        else
            all.insert(all.begin(), '1');
    }
    intDigits = all.substr(0, all.size() - static_cast<size_t>(decimals));
    fracDigits = all.substr(all.size() - static_cast<size_t>(decimals));
    const size_t nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? "0" : intDigits.substr(nz);
}

}

QString Format(double value, const QString& mask)
{
    if (std::isnan(value) || std::isinf(value))
        return Str(value);
    const Mask m = parseMask(mask);
    // Rounded on the shortest decimal text of the value, so a value that
    // reads 0.125 gives 0.13 with two places, as a person would expect.
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    const std::string text(buf, res.ptr);
    const size_t point = text.find('.');
    std::string intDigits = text.substr(0, point);
    std::string fracDigits = point == std::string::npos ? std::string() : text.substr(point + 1);
    roundDigits(intDigits, fracDigits, m.decimals);
    const bool isZero = intDigits == "0" && fracDigits.find_first_not_of('0') == std::string::npos;

    QString out;
    if (value < 0 && !isZero)
        out += QLatin1Char('-');
    out += formatIntegerPart(intDigits, m.intPart);
    if (m.hasPoint) {
        out += QLatin1Char('.');
        out += QString::fromStdString(fracDigits);
    }
    return out;
}

int64_t TruncSaturated(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; every double below it converts safely.
    constexpr double kTwo63 = 9223372036854775808.0;
    if (value >= kTwo63)
        return std::numeric_limits<int64_t>::max();
    if (value <= -kTwo63)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

int64_t AddSaturated(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

int64_t SubSaturated(int64_t a, int64_t b)
{
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return difference;
}
