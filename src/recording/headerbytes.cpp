#include "recording/headerbytes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace headerbytes {

namespace {
char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
}

bool sameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool beginsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && sameText(text.substr(0, prefix.size()), prefix);
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && sameText(text.substr(text.size() - suffix.size()), suffix);
}

bool idAt(const std::vector<uint8_t>& block, uint64_t at, const char* id)
{
    if (at > block.size() || block.size() - at < 4)
        return false;
    return sameText(std::string(reinterpret_cast<const char*>(block.data() + at), 4), id);
}

uint64_t truncToU64(double v)
{
    if (!(v > 0))  // NaN too
        return 0;
    if (v >= 18446744073709551616.0)
        return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(v);
}

uint64_t wholeQuotient(uint64_t num, uint64_t den)
{
    if (den == 0)
        return 0;
    return truncToU64(static_cast<double>(num) / static_cast<double>(den));
}

uint64_t secondsInFile(uint64_t seconds, uint64_t bytesPerSecond, uint64_t fileLength, uint64_t dataStart, PartSecond partSecond)
{
    if (bytesPerSecond == 0)
        return seconds;
    const uint64_t held = fileLength > dataStart ? fileLength - dataStart : 0;
    const bool partCounts = partSecond == PartSecond::Counted && held % bytesPerSecond != 0;
    return std::min(seconds, held / bytesPerSecond + (partCounts ? 1 : 0));
}

uint64_t saturatingMul(uint64_t a, uint64_t b)
{
    uint64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        return std::numeric_limits<uint64_t>::max();
    return r;
}

uint64_t bytesPerSecond(uint64_t samplesPerSec, uint64_t bitsPerValue)
{
    return saturatingMul(samplesPerSec, bitsPerValue) / 4;
}

bool unfinalisedSize(uint64_t size)
{
    return size == 0 || size == 0xFFFFFFFFu || size == std::numeric_limits<uint64_t>::max();
}

uint64_t saturatingAdd(uint64_t a, uint64_t b)
{
    uint64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return std::numeric_limits<uint64_t>::max();
    return r;
}

std::optional<PlatformDate> dateRecordAt(const std::vector<uint8_t>& block, uint64_t at)
{
    if (at > block.size() || block.size() - at < 16)
        return std::nullopt;
    auto u16 = [&](uint64_t off) { return static_cast<int>(block[at + off] | (block[at + off + 1] << 8)); };
    return PlatformDate::fromComponents(u16(0), u16(2), u16(6), u16(8), u16(10), u16(12));
}

double leadingNumber(const std::string& text)
{
    size_t i = 0;
    const size_t n = text.size();
    auto digit = [&](size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
    double sign = 1;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        sign = text[i] == '-' ? -1 : 1;
        ++i;
    }
    double value = 0;
    bool any = false;
    while (digit(i)) {
        value = value * 10 + (text[i++] - '0');
        any = true;
    }
    if (i < n && text[i] == '.') {
        ++i;
        double scale = 0.1;
        while (digit(i)) {
            value += (text[i++] - '0') * scale;
            scale *= 0.1;
            any = true;
        }
    }
    if (!any)
        return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t k = i + 1;
        int esign = 1;
        if (k < n && (text[k] == '+' || text[k] == '-')) {
            esign = text[k] == '-' ? -1 : 1;
            ++k;
        }
        if (digit(k)) {
            int e = 0;
            while (digit(k)) {
                e = std::min(e * 10 + (text[k++] - '0'), 100000);
            }
            value *= std::pow(10.0, esign * e);
        }
    }
    return sign * value;
}

}
