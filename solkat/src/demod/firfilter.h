#pragma once
// FIR filter with real taps on complex samples, run a block at a time over a
// contiguous window (history + block), with the taps doubled so that one
// 8-float vector multiplies four complex samples: the inner loop is plain
// multiply-add in vector registers.
#include <complex>
#include <cstddef>
#include <vector>

namespace solkat {

typedef struct solkat_fir_s* solkat_fir;

// h : taps, [size: len], len > 0; maxBlock : largest n of one execute call.
solkat_fir solkat_fir_create(const float* h, size_t len, size_t maxBlock);
void solkat_fir_destroy(solkat_fir q);
void solkat_fir_reset(solkat_fir q);
// y may equal x; n <= maxBlock.
void solkat_fir_execute(solkat_fir q, const std::complex<float>* x, size_t n, std::complex<float>* y);

// Kaiser-windowed low-pass: flat to `pass`, `stopDb` down from `stop`
// (both relative to the sample rate, 0 < pass < stop <= 0.5); unity at DC.
std::vector<float> lowpassTaps(double pass, double stop, double stopDb, size_t maxLen);

// Kaiser-windowed sinc of n taps, cut-off fc (relative to the sample rate),
// window for stopDb; not normalised. h : [size: n].
void kaiserTaps(size_t n, double fc, double stopDb, float* h);

}
