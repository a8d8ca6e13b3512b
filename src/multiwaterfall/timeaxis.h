#pragma once
// The time scale down the right band of the composed picture: a 5-pixel
// tick on the first line of each expected quarter hour (15, 30, 45, 0, ...;
// a quarter no line falls in holds the ones after it back), and at each new
// clock hour a 10-pixel tick with the line's date above and its time below.
// Line i stands for firstTimestamp + i * secsPerLine; lines 0 ... imageHeight
// are visited (the extra last line can only show a date at the bottom edge).
#include <QString>

#include <cstdint>
#include <vector>

class QImage;

namespace multiwaterfall {

struct TimeMark {
    int64_t line = 0;
    bool quarter = false;  // 5-pixel tick
    bool hour = false;     // 10-pixel tick with the texts
    QString date;          // "yyyy-MM-dd" (hour marks only)
    QString time;          // "hh:mm:ss" (hour marks only)
};

std::vector<TimeMark> timeAxisMarks(double firstTimestamp, int64_t secsPerLine, int64_t imageHeight);

// Fills the right band below the frequency band black and draws the marks
// in white, 10-pixel text, clipped to the band.
void drawTimeAxis(QImage& composed, const std::vector<TimeMark>& marks, int64_t imageWidth, int64_t imageHeight);

}  // namespace multiwaterfall
