#include "recording/readers/sdrconsoleheadertext.h"

#include <algorithm>

#include "recording/headerbytes.h"

namespace {
void appendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
}

void SdrConsoleHeaderText::append(uint32_t code)
{
    codes_.push_back(code & 0xFFFF);
    appendUtf8(utf8_, codes_.back());
}

void SdrConsoleHeaderText::removeAll(uint32_t code)
{
    codes_.erase(std::remove(codes_.begin(), codes_.end(), code), codes_.end());
    utf8_.clear();
    for (const uint32_t c : codes_)
        appendUtf8(utf8_, c);
}

double SdrConsoleHeaderText::number(const std::string& key, int step) const
{
    const size_t found = utf8_.find(key);
    const uint64_t p = found == std::string::npos ? 0 : found + 1;
    const uint64_t s = p + key.size() + static_cast<uint64_t>(step);
    if (s < 1 || s > codes_.size())
        return 0;
    std::string t;
    for (uint64_t i = s - 1; i < codes_.size() && i < s - 1 + 15; ++i)
        appendUtf8(t, codes_[i]);
    return headerbytes::leadingNumber(t);
}

uint64_t SdrConsoleHeaderText::value(const std::string& key, int step) const
{
    return headerbytes::truncToU64(number(key, step));
}
