#pragma once
// Frequency shift by a fixed offset: y[n] = x[n] * exp(-j 2 pi f n / rate).
// The phase is kept in double precision and applied through a table of 256
// rotations, so it neither drifts over hours of samples nor costs a sin/cos
// per sample.
#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace solkat {

typedef struct solkat_mixer_s* solkat_mixer;

// hz : shift down by this [Hz] (negative shifts up); rate : samples/s, > 0.
solkat_mixer solkat_mixer_create(double hz, double rate);
void solkat_mixer_destroy(solkat_mixer q);
// Sets the phase to the one `n` samples after phase 0 (n may be
// fractional): a run that starts inside a recording shifts each sample as a
// run from its start would, so consecutive runs join in phase.
void solkat_mixer_set_position(solkat_mixer q, double n);
// Sets the position to `n` and counts later positions from it: the phase at
// m is the one at n, advanced by m - n samples. Two runs that place the same
// samples as far from their start, wherever that start lies, so shift them
// bit for bit alike (the phase at a position far in carries a rounding of
// its own).
void solkat_mixer_set_origin(solkat_mixer q, double n);
// y may equal x.
void solkat_mixer_execute(solkat_mixer q, const std::complex<float>* x, std::complex<float>* y, size_t n);
// The same from interleaved 16-bit I/Q words, each multiplied by `scale`
// first: the conversion costs no pass of its own.
void solkat_mixer_execute_s16(solkat_mixer q, const int16_t* x, float scale, std::complex<float>* y, size_t n);

}
