#pragma once
// The frequency scale across the top band of the composed picture: the band
// black, and for each tick a white line from row 12 to row 20 with its kHz
// centred over it on baseline 10, in 10-pixel text. Which ticks and where
// comes from the waterfall's tick rule.
#include <cstdint>
#include <vector>

class QImage;

namespace multiwaterfall {

struct FrequencyTick {
    int64_t kHz = 0;
    double x = 0;  // column, fractions kept
};

void drawFrequencyAxis(QImage& composed, int64_t imageWidth, const std::vector<FrequencyTick>& ticks);

}  // namespace multiwaterfall
