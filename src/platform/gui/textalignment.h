#pragma once
// The framework's TextAlignment numbers: 0 default (left), 1 left, 2 centre, 3 right.
#include <Qt>
#include <cstdint>

inline Qt::Alignment textAlignment(int64_t value)
{
    switch (value) {
    case 2: return Qt::AlignHCenter;
    case 3: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}
