#pragma once
// Which bins of a transform each waterfall column shows.
//
// The `width` columns span the central `bandwidthHz` of the transform's
// `sampleRate` span, column 0 at the lowest frequency: column c covers
// [-B/2 + c B/width, -B/2 + (c + 1) B/width) around the centre. Bin i of an
// n-bin transform in frequency order lies at (i - n/2) rate/n (n/2 rounded
// down; bin n/2 is the centre frequency).
//
// Bins at most a column wide: a column shows every bin whose centre lies in
// its range, so neighbouring columns share no bin and leave none out, and
// every bin shown lies within half a column of its column's middle. Wider
// bins: a column shows the bin under its middle. Both are computed exactly
// (in integers), also where the span holds no whole number of bins per
// column.
#include <cstdint>

#include "solkat.h"

namespace solkat {

// _n          : transform length, _n >= 1
// _sampleRate : span of the transform [Hz]; <= 0: the columns span the whole transform
// _bandwidthHz: span of the columns [Hz]; <= 0 or at least _sampleRate: the whole transform
// _width      : columns, _width >= 1
// _first, _end: column c shows bins [_first[c], _end[c]), never empty,
//               inside [0, _n) [size: _width each]
SOLKAT_API void mapColumnsToBins(int32_t _n, int64_t _sampleRate, int64_t _bandwidthHz, int64_t _width,
                                 int32_t* _first, int32_t* _end);

}
