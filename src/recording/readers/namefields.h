#pragma once
// Reading the fields that recording programs stamp into file names: pieces
// between separators, characters at fixed 1-based positions, the decimal
// number at the start of a text and a calendar date that must exist.
//
// A name is outside input. Every helper here accepts any text: a position
// past the end gives an empty piece, a piece without a number gives no
// value, and a date that does not exist (month 13, 31 February, hour 24)
// gives no date instead of wrapping into the next month or day.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/values/platformdate.h"

namespace namefields {

// The pieces of `text` between every `separator`: n separators give n + 1
// pieces, two separators in a row an empty piece.
std::vector<std::string_view> split(std::string_view text, char separator);

// `count` characters from the 1-based position `first`, cut short at the end
// of `text`; empty when `first` lies past the end or `count` <= 0.
std::string_view substring(std::string_view text, int64_t first, int64_t count);

// The unsigned decimal number at the start of `text` (digits, optionally a
// point and more digits): "33Z" gives 33, "7074.00" 7074, "710Hz" 710.
// No value when the text does not start with a digit (signs, blanks and
// exponents are not part of a number in a file name).
std::optional<double> leadingNumber(std::string_view text);

// A calendar number (year, month, ... second) read from a piece of a name:
// the whole part of its leading number, 0 when it has none, and -1 (which no
// date accepts) when the number is too large to be one.
int calendarNumber(std::string_view text);

// The leading number x `scale`, truncated toward zero to whole hertz; 0 when
// the text holds no number or the product has no 64-bit value.
uint64_t frequencyHz(std::string_view text, double scale = 1.0);

// A frequency written with its unit: the leading number, then "Hz", "kHz",
// "MHz" or "GHz" (letter case ignored), in whole hertz; a number with no
// unit after it is in hertz. 0 as frequencyHz gives it.
uint64_t frequencyWithUnit(std::string_view text);

// Date and time pieces of a name, each as read.
struct Clock {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// One calendar number at a fixed place of a text: `width` characters from the
// 1-based position `first`, every one a digit.
struct FixedField {
    int64_t first;
    int64_t width;
};

// The digits of one fixed field, when all `width` of them are there.
std::optional<int> fixedDigits(std::string_view text, FixedField field);

// Year, month and day from fixed fields of `dateText`, hour, minute and
// second from fixed fields of `timeText` (both may be the whole name). No
// value when a field is cut short by the end of its text or holds anything
// but digits: "2023011" is no yyyymmdd, whichever digit is missing.
std::optional<Clock> clockAt(std::string_view dateText, const FixedField (&date)[3], std::string_view timeText, const FixedField (&time)[3]);

// The date of `clock`, when there is one, it exists and lies in 1970..9999 (recording times
// are unsigned Unix seconds); no value otherwise.
std::optional<PlatformDate> recordingDate(const std::optional<Clock>& clock);

// Letter case is ignored, as in the dispatcher's tests on names.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace namefields
