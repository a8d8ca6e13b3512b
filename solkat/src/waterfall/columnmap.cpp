#include "waterfall/columnmap.h"

#include <algorithm>

namespace {

using Wide = __int128; // n * span * 2 * width reaches 2^75

// floor(a / b) for b > 0.
Wide floorDiv(Wide a, Wide b)
{
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// ceil(a / b) for b > 0.
Wide ceilDiv(Wide a, Wide b)
{
    return -floorDiv(-a, b);
}

}

namespace solkat {

void mapColumnsToBins(int32_t _n, int64_t _sampleRate, int64_t _bandwidthHz, int64_t _width, int32_t* _first,
                      int32_t* _end)
{
    if (_n < 1 || _width < 1 || !_first || !_end)
        return;
    // The columns' span and the transform's, as a ratio of whole numbers.
    const bool whole = _sampleRate <= 0 || _bandwidthHz <= 0 || _bandwidthHz >= _sampleRate;
    const Wide span = whole ? 1 : _bandwidthHz;
    const Wide rate = whole ? 1 : _sampleRate;
    const Wide n = _n;
    const Wide w = _width;
    const Wide half = _n / 2;
    // In bins from the centre, column c covers [n span (2c - w), n span (2c + 2 - w)) / (2 rate w).
    const Wide den = 2 * rate * w;
    const bool binsAtMostAColumn = n * span >= rate * w;
    for (int64_t c = 0; c < _width; ++c) {
        Wide b0 = 0;
        Wide b1 = 0;
        if (binsAtMostAColumn) {
            // The bins whose centre i - half lies in the column's range.
            b0 = half + ceilDiv(n * span * (2 * c - w), den);
            b1 = half + ceilDiv(n * span * (2 * c + 2 - w), den);
        } else {
            // The bin whose range [i - half - 1/2, i - half + 1/2) holds the column's middle.
            b0 = half + floorDiv(rate * w + n * span * (2 * c + 1 - w), den);
            b1 = b0 + 1;
        }
        b0 = std::clamp<Wide>(b0, 0, n - 1);
        b1 = std::clamp<Wide>(b1, b0 + 1, n);
        _first[c] = static_cast<int32_t>(b0);
        _end[c] = static_cast<int32_t>(b1);
    }
}

}
