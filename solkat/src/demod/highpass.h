#pragma once
// A Butterworth high-pass of kHighpassPoles poles, in place on a float
// stream, as biquad sections computed in double: at a corner some 2000
// times below the rate its poles lie within 0.3 % of z = 1, too close for
// float's rounding of the recursion.
#include <cstddef>

namespace solkat {

inline constexpr int kHighpassPoles = 6;

typedef struct solkat_highpass_s* solkat_highpass;

// cornerHz : -3 dB point, 0 < cornerHz < rate / 4; rate : samples/s. NULL on
// bad arguments.
solkat_highpass solkat_highpass_create(double cornerHz, double rate);
void solkat_highpass_destroy(solkat_highpass q);
// How long the ringing of one at cornerHz takes to fall 80 dB [s]; 0 for
// a corner <= 0.
double solkat_highpass_settle_seconds_at(double cornerHz);
// Zero state: settled for a stream that starts with nothing below the corner.
void solkat_highpass_reset(solkat_highpass q);
// Settled for the stream whose next samples are `ahead` (n of them): as
// if run from rest over what came before them, as their linear prediction
// foretells it (demod/linearprediction.h; at a whole fraction of the rate
// where a programme fills the band, through a low-pass), for as long as
// its ringing takes to fall 80 dB; the first 3 ms of `ahead`, where a
// start's own edge may still ring, left out of the foretelling. Where
// nothing came before (a recording's start), a tone or bass then starts as
// if it had been playing, with none of the ringing a cut from rest adds to
// it. Too short a stretch (under some 5 ms) leaves it at rest.
void solkat_highpass_settle_before(solkat_highpass q, const float* ahead, size_t n);
// x : n samples, filtered in place.
void solkat_highpass_execute(solkat_highpass q, float* x, size_t n);
// What it holds of the samples so far (its ringing) times `factor`, as if
// they had come that much louder or softer.
void solkat_highpass_scale(solkat_highpass q, double factor);

}
