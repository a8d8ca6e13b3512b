#pragma once
// The program's number <-> text conversions, one place for every window:
//   Val    leading decimal number of a text, 0 when there is none ("12.9x" -> 12.9)
//   Str    default text of a number: integers plain, doubles the shortest
//          text that reads back through Val to the very same double
//   Format a number through a fixed mask ("######.000", "-###.0", "00", ...)
//   Round  to the nearest whole number, halves away from zero
// All of them use "." as the decimal point whatever the locale, so texts
// written by one run read back in another.
#include <QString>
#include <cstdint>
#include <string_view>

double Val(std::string_view text);
double Val(const QString& text);

QString Str(double value);
QString Str(int64_t value);
QString Str(int value);
QString Str(uint64_t value);

// The text of a double written into an entry field: Str of the value cut to
// 15 significant digits, so sums such as 810.2 + 0.1 read "810.3" rather
// than "810.3000000000001"; it reads back through Val within 15 digits.
QString StrField(double value);

// Mask characters: "0" a digit always written, "#" a digit written only
// where the value has a significant one (so 0 under "###.0" is ".0"), "."
// the decimal point, "," a group separator between integer digits, a
// leading "-" the place of the minus sign. The value is rounded half away
// from zero to the mask's decimals; digits beyond the mask's integer places
// are all written. A negative value always gets its minus sign, in front,
// unless it rounds to zero.
QString Format(double value, const QString& mask);

double Round(double value);

// Truncation toward zero of a double that may be anything a user typed or a
// damaged header gave: NaN is 0, values beyond the Int64 range are held at
// its ends, so no conversion is undefined.
int64_t TruncSaturated(double value);

// Sum and difference of two Int64 values, held at the ends of the Int64
// range instead of overflowing: values already saturated from typed text
// ("1e19", "-1e300") still add up without undefined behaviour.
int64_t AddSaturated(int64_t a, int64_t b);
int64_t SubSaturated(int64_t a, int64_t b);
