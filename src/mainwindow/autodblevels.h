#pragma once
// The automatic colour range of a waterfall, from libsolkat's level
// histogram: 512 counts, count k for the level k − 256 dB.
#include <cstdint>

struct AutoDbLevels {
    int64_t minDb = -200;  // highest level below which (itself included) lie under 1 % of total
    int64_t maxDb = -200;  // highest level with a non-zero count
};

// `counts512` holds 512 counts; `total` is what the shares are taken of (a
// total of 0 makes every share infinite, so the minimum stays -200).
AutoDbLevels scanDbHistogram(const uint32_t* counts512, int64_t total);
