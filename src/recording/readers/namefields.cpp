#include "recording/readers/namefields.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <algorithm>

namespace namefields {

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string_view substring(std::string_view text, int64_t first, int64_t count)
{
    if (first < 1 || count <= 0)
        return {};
    const uint64_t from = static_cast<uint64_t>(first - 1);
    if (from >= text.size())
        return {};
    return text.substr(static_cast<size_t>(from), static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(count), text.size() - from)));
}

namespace {
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Characters of the number `text` begins with (digits, optionally a point
// and more digits); 0 when it begins with none.
size_t numberLength(std::string_view text)
{
    size_t end = 0;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    if (end == 0)
        return 0;
    if (end + 1 < text.size() && text[end] == '.' && isDigit(text[end + 1])) {
        ++end;
        while (end < text.size() && isDigit(text[end]))
            ++end;
    }
    return end;
}
}

std::optional<double> leadingNumber(std::string_view text)
{
    const size_t end = numberLength(text);
    if (end == 0)
        return std::nullopt;
    // from_chars: correctly rounded and independent of the locale's decimal point.
    double value = 0.0;
    if (std::from_chars(text.data(), text.data() + end, value).ec != std::errc())
        return std::nullopt;
    return value;
}

int calendarNumber(std::string_view text)
{
    const std::optional<double> v = leadingNumber(text);
    if (!v)
        return 0;
    if (!(*v < 1e9))
        return -1;
    return static_cast<int>(*v);
}

uint64_t frequencyHz(std::string_view text, double scale)
{
    const std::optional<double> v = leadingNumber(text);
    if (!v)
        return 0;
    const double hz = std::trunc(*v * scale);
    // 2^64 is the first value without a 64-bit unsigned form.
    if (!(hz >= 0.0 && hz < 18446744073709551616.0))
        return 0;
    return static_cast<uint64_t>(hz);
}

uint64_t frequencyWithUnit(std::string_view text)
{
    const size_t end = numberLength(text);
    struct Unit {
        std::string_view name;
        double scale;
    };
    constexpr Unit kUnits[] = {{"khz", 1e3}, {"mhz", 1e6}, {"ghz", 1e9}};
    for (const Unit& u : kUnits) {
        if (equalsIgnoringCase(text.substr(end, u.name.size()), u.name))
            return frequencyHz(text, u.scale);
    }
    return frequencyHz(text);
}

std::optional<int> fixedDigits(std::string_view text, FixedField f)
{
    const std::string_view digits = substring(text, f.first, f.width);
    if (digits.empty() || static_cast<int64_t>(digits.size()) != f.width || f.width > 9)
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<Clock> clockAt(std::string_view dateText, const FixedField (&date)[3], std::string_view timeText, const FixedField (&time)[3])
{
    int v[6];
    for (int i = 0; i < 6; ++i) {
        const std::optional<int> d = i < 3 ? fixedDigits(dateText, date[i]) : fixedDigits(timeText, time[i - 3]);
        if (!d)
            return std::nullopt;
        v[i] = *d;
    }
    return Clock{v[0], v[1], v[2], v[3], v[4], v[5]};
}

std::optional<PlatformDate> recordingDate(const std::optional<Clock>& clock)
{
    if (!clock)
        return std::nullopt;
    const Clock& c = *clock;
    if (c.year < 1970 || c.year > 9999)
        return std::nullopt;
    return PlatformDate::fromComponents(c.year, c.month, c.day, c.hour, c.minute, c.second);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace namefields
