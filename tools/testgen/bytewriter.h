#pragma once
// Builds little-endian header bytes field by field, so a test or a format
// writer shows exactly what lies at each offset.
#include <cstdint>
#include <string>
#include <vector>

namespace testgen {

class ByteWriter {
public:
    ByteWriter& u8(uint8_t v);
    ByteWriter& u16(uint16_t v);
    ByteWriter& u32(uint32_t v);
    ByteWriter& u64(uint64_t v);
    ByteWriter& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    ByteWriter& f64(double v);
    ByteWriter& text(const std::string& s);    // the bytes of s, no terminator
    ByteWriter& utf16(const std::string& s);   // each (ASCII) character as a U16
    ByteWriter& zeros(size_t n);
    ByteWriter& bytes(const std::vector<uint8_t>& b);
    // Pads with zero bytes up to `offset` (nothing when already there).
    ByteWriter& padTo(size_t offset);
    // Overwrites a U32 / U64 already written at `offset`.
    void patch32(size_t offset, uint32_t v);
    void patch64(size_t offset, uint64_t v);

    size_t size() const { return b_.size(); }
    const std::vector<uint8_t>& data() const { return b_; }
    std::vector<uint8_t> take() { return std::move(b_); }

private:
    std::vector<uint8_t> b_;
};

// A 16-byte date-time record: year, month, day of week, day, hour, minute,
// second, milliseconds (each U16), from Unix seconds (UTC).
void dateRecord(ByteWriter& w, int64_t unixSeconds);

}
