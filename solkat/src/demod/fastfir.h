#pragma once
// FIR filter with real taps on complex samples by fast convolution (FFT
// overlap-save), for filters too long to run tap by tap: a steep channel
// edge at a high channel rate. Every n samples in give n out, as
// solkat_fir, but a block later: output k is the filter's output for input
// k - solkat_ffir_latency, so the filter delays by (len - 1) / 2 plus that.
#include <complex>
#include <cstddef>

#include "solkat.h"

namespace solkat {

typedef struct solkat_ffir_s* solkat_ffir;

// h : taps, [size: len], 1 < len <= 1 << 16. The transform comes from the
// library's planner (common/fftplanner.h), once, here. NULL when it cannot
// be planned or allocated.
SOLKAT_API solkat_ffir solkat_ffir_create(const float* h, size_t len);
SOLKAT_API void solkat_ffir_destroy(solkat_ffir q);
SOLKAT_API void solkat_ffir_reset(solkat_ffir q);
// Samples the output comes later than solkat_fir's would.
SOLKAT_API size_t solkat_ffir_latency(solkat_ffir q);
// x : n samples; y : n samples, may equal x; any n.
SOLKAT_API void solkat_ffir_execute(solkat_ffir q, const std::complex<float>* x, size_t n, std::complex<float>* y);

}
