#include "mainwindow/autodblevels.h"

AutoDbLevels scanDbHistogram(const uint32_t* counts512, int64_t total)
{
    AutoDbLevels levels;
    int64_t sum = 0;
    for (int k = 0; k < 512; ++k) {
        const uint32_t c = counts512[k];
        sum += c;
        if (c == 0)
            continue;
        const int64_t level = k - 256;
        if (static_cast<double>(sum) * 100.0 / static_cast<double>(total) < 1.0)
            levels.minDb = level;
        levels.maxDb = level;
    }
    return levels;
}
