#pragma once
// A range control's Value, MinimumValue and MaximumValue as a property list
// gives them. Lists give Value before the range; Qt would clamp it into its
// default range 0..99 at once, so the three are collected and applied
// together, range first, when the list ends.
#include <cstdint>
#include <optional>

struct DesignRange {
    std::optional<int64_t> value;
    std::optional<int64_t> minimum;
    std::optional<int64_t> maximum;
    bool collecting = false;

    void begin()
    {
        *this = DesignRange{};
        collecting = true;
    }
};
