#pragma once
// The double-click signal finder's search over the waterfall's dB values:
// from a clicked line and bin, how far back and forward the level of the
// band around the bin stays within 5 dB of its level around the click.
//
// dB values: lines of 2048 floats, one line per second, line L bin k at
// element L * 2048 + k. The band is the bins within 800 Hz of the click bin,
// held to 0 .. 2047 (never into the neighbouring line). A window is three
// lines n, n + 1, n + 2; it is quiet when the mean of its cells lies more
// than 5 dB below the mean of the seven lines around the click. The start is
// one line before the window that makes four quiet ones going back (0 when
// line 0 comes first), the end one line after the fourth going forward
// (numberSeconds - 1 when the recording ends first).
#include <cstdint>
#include <span>

struct SignalSpan {
    int64_t start = 0;
    int64_t end = 0;
};

constexpr int64_t kDbBinsPerLine = 2048;

// Bins on each side of the click bin in 800 Hz of a band of bandwidthHz
// (12 kHz: 136, 48 kHz: 34, 250 kHz: 6, 2 MHz: 0); -1, no band at all, for 0 Hz.
int64_t finderHalfWidthBins(uint64_t bandwidthHz);

// Each line's band sum is taken once per scan and shared by the three
// windows that hold it, so a scan over a day-long recording reads every
// cell of the band once.
SignalSpan findSignalSpan(std::span<const float> db, uint64_t numberSeconds, uint64_t bandwidthHz,
                          int64_t clickedLine, int64_t clickBin);
