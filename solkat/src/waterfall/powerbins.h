#pragma once
// solkat_wfspec: power spectrum of one waterfall block. Converts the block's
// sample words, applies a 4-term Blackman-Harris window (sidelobes 92 dB
// down, so strong carriers do not smear across the row), transforms it and
// gives the power of every bin relative to full scale, in frequency order
// (bin n/2 is the centre frequency, lower bins lower frequencies).
#include <cstddef>
#include <cstdint>

#include "common/samples.h"
#include "solkat.h"

typedef struct solkat_wfspec_s* solkat_wfspec;

// _n : FFT length in complex samples, 1 <= _n <= solkat::kMaxFftLength.
// Plans through the shared planner; NULL for an invalid length.
SOLKAT_API solkat_wfspec solkat_wfspec_create(int _n);
SOLKAT_API void solkat_wfspec_destroy(solkat_wfspec _q);
SOLKAT_API int solkat_wfspec_length(solkat_wfspec _q);

// _w     : sample word of the block
// _x     : the block, _n complex samples of word _w [size: _n * bytes of _w]
// _power : output, power per bin relative to a full-scale complex tone
//          (a tone of |x| = 1 on a bin reads 1.0), bins in frequency order
//          [size: _n]
SOLKAT_API int solkat_wfspec_execute(solkat_wfspec _q, solkat::SampleWord _w, const uint8_t* _x, float* _power);
