#pragma once
// One decoded entry of a property list: the property's name, the type its
// object's class declares for it, and the value read with that type.
#include <cstdint>
#include <string>

enum class PropertyType : uint8_t {
    Boolean,   // 1 byte, 00 / 01
    FontUnit,  // 1 byte
    Integer,   // 8 bytes, signed, little-endian
    Single,    // 4 bytes, IEEE 754, little-endian
    Color,     // 4 bytes, little-endian
    String,    // 32-bit little-endian count n, then n bytes
};

struct PropertyEntry {
    std::string name;
    PropertyType type = PropertyType::Integer;
    bool boolean = false;
    int64_t integer = 0;  // Integer, and FontUnit as a number
    float single = 0.0f;
    uint32_t color = 0;
    std::string text;

    // The value as a whole number, whatever the numeric type (Boolean: 0/1).
    int64_t asInteger() const
    {
        switch (type) {
        case PropertyType::Boolean: return boolean ? 1 : 0;
        case PropertyType::Single: return static_cast<int64_t>(single);
        case PropertyType::Color: return color;
        case PropertyType::String: return 0;
        default: return integer;
        }
    }
    bool asBool() const { return type == PropertyType::Boolean ? boolean : asInteger() != 0; }
};
