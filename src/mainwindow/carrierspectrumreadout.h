#pragma once
// The arithmetic of the carrier-spectrum strip: libsolkat's spectrum around
// the carrier is 65,536 levels in FFT order (bin k is offset k up to 32767,
// k − 65536 from 32768 on); offset q lies at term1 + term2 − q × span / 65536 Hz.
#include <QString>
#include <cstdint>

namespace CarrierSpectrumReadout {

constexpr int64_t kBins = 65536;
constexpr int64_t kNearCarrier = 200;  // bins searched on each side of the carrier

struct Peak {
    double highest = -9999;
    double lowest = 9999;
    int64_t index = 0;  // bin of the highest level; the first one visited among equals
};

// Searches bins 0..200, then 65335..65535, in that order; `levels` holds kBins values.
Peak searchNearCarrier(const double* levels);

// The signed offset of bin `index`.
int64_t signedOffset(int64_t index);

struct Terms {
    double term1Hz = 0;
    double term2Hz = 0;
    double spanHz = 0;
};

// The frequency shown [Hz]: the peak's when the pointer is away
// (cursorPos < -9998), else the one under the pointer, with the strip's
// centre c = trunc(width / 2) and its pan.
double readoutHz(const Terms& t, int64_t peakIndex, int64_t cursorPos, int64_t centre, int64_t xOffset);

// Line 1: kHz with four decimals and a point before the last digit
// (7100.1234 kHz reads "7100.123.4"), four spaces, the peak's bin.
QString frequencyLine(double hz, int64_t peakIndex);

// The bin read by trace line L (offset), held inside the buffer.
int64_t traceIndex(int64_t L);

}
