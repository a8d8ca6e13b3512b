#pragma once
// FFTW plans, made in one place: FFTW's planner is not thread-safe (only
// fftwf_execute* is), so every plan of the library comes from here, under one
// lock, once per length. Plans are out-of-place, made on fftwf_malloc'd
// arrays, and run with fftwf_execute_dft on any other fftwf_malloc'd pair.
// They live until the process ends (a worker may still run one at exit).
#include <fftw3.h>

#include "solkat.h"

namespace solkat {

// Largest FFT length the library plans (the program offers up to 1,048,576).
inline constexpr int kMaxFftLength = 1 << 22;

// Forward complex plan of length n, 1 <= n <= kMaxFftLength; nullptr otherwise
// or when FFTW cannot plan it. Long plans are estimated, not measured, so a
// first use never stalls the caller for seconds. Measured plans are kept as
// FFTW wisdom in $XDG_CACHE_HOME/kavlor/fftw-wisdom (~/.cache when unset) and
// read back at the first plan of a run.
SOLKAT_API fftwf_plan fftPlanForward(int n);

}
