#include "testgen/bytewriter.h"

#include <cstring>

#include "platform/values/platformdate.h"

namespace testgen {

ByteWriter& ByteWriter::u8(uint8_t v)
{
    b_.push_back(v);
    return *this;
}

ByteWriter& ByteWriter::u16(uint16_t v)
{
    b_.push_back(static_cast<uint8_t>(v));
    b_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
}

ByteWriter& ByteWriter::u32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
}

ByteWriter& ByteWriter::u64(uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        b_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
}

ByteWriter& ByteWriter::f64(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return u64(bits);
}

ByteWriter& ByteWriter::text(const std::string& s)
{
    b_.insert(b_.end(), s.begin(), s.end());
    return *this;
}

ByteWriter& ByteWriter::utf16(const std::string& s)
{
    for (const char c : s)
        u16(static_cast<uint8_t>(c));
    return *this;
}

ByteWriter& ByteWriter::zeros(size_t n)
{
    b_.insert(b_.end(), n, 0);
    return *this;
}

ByteWriter& ByteWriter::bytes(const std::vector<uint8_t>& b)
{
    b_.insert(b_.end(), b.begin(), b.end());
    return *this;
}

ByteWriter& ByteWriter::padTo(size_t offset)
{
    if (b_.size() < offset)
        b_.resize(offset, 0);
    return *this;
}

void ByteWriter::patch32(size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b_.at(offset + i) = static_cast<uint8_t>(v >> (8 * i));
}

void ByteWriter::patch64(size_t offset, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        b_.at(offset + i) = static_cast<uint8_t>(v >> (8 * i));
}

void dateRecord(ByteWriter& w, int64_t unixSeconds)
{
    const PlatformDate d = PlatformDate::fromUnix(unixSeconds);
    const int sundayIsZero = d.dayOfWeek() - 1;
    w.u16(static_cast<uint16_t>(d.year())).u16(static_cast<uint16_t>(d.month())).u16(static_cast<uint16_t>(sundayIsZero)).u16(static_cast<uint16_t>(d.day()));
    w.u16(static_cast<uint16_t>(d.hour())).u16(static_cast<uint16_t>(d.minute())).u16(static_cast<uint16_t>(d.second())).u16(0);
}

}
