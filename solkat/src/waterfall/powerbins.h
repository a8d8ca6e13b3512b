#pragma once
// solkat_powerbins: power spectrum of one waterfall block. Converts the block's
// sample words, applies a 4-term Blackman-Harris window (sidelobes 92 dB
// down, so strong carriers do not smear across the row), transforms it and
// gives the power of every bin relative to full scale, in frequency order
// (bin n/2 is the centre frequency, lower bins lower frequencies).
#include <cstddef>
#include <cstdint>

#include "common/samples.h"
#include "solkat.h"

typedef struct solkat_powerbins_s* solkat_powerbins;

// _n : FFT length in complex samples, 1 <= _n <= solkat::kMaxFftLength.
// Plans through the shared planner; NULL for an invalid length.
SOLKAT_API solkat_powerbins solkat_powerbins_create(int _n);
SOLKAT_API void solkat_powerbins_destroy(solkat_powerbins _q);
SOLKAT_API int solkat_powerbins_length(solkat_powerbins _q);

// _w     : sample word of the block
// _x     : the block, _n complex samples of word _w [size: _n * bytes of _w]
// _power : output, power per bin relative to a full-scale complex tone
//          (a tone of |x| = 1 on a bin reads 1.0), bins in frequency order
//          [size: _n]
SOLKAT_API int solkat_powerbins_execute(solkat_powerbins _q, solkat::SampleWord _w, const uint8_t* _x, float* _power);
