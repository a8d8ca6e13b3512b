#pragma once
// A stored colour value: red, green and blue in the low three bytes
// (0x00RRGGBB), the high byte 0 for opaque.
#include <QColor>

#include <cstdint>

inline QColor controlColor(uint32_t value)
{
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF, 255 - ((value >> 24) & 0xFF));
}
