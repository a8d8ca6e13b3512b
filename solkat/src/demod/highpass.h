#pragma once
// A Butterworth high-pass of kHighpassPoles poles, in place on a float
// stream, as biquad sections computed in double: at a corner some 2000
// times below the rate its poles lie within 0.3 % of z = 1, too close for
// float's rounding of the recursion. Its state goes when the level beside
// the stream falls under a quarter from one sample to the next (a carrier
// gone: the gain after it rises and would lift the state's ringing).
#include <cstddef>

namespace solkat {

inline constexpr int kHighpassPoles = 6;

typedef struct solkat_highpass_s* solkat_highpass;

// cornerHz : -3 dB point, 0 < cornerHz < rate / 4; rate : samples/s. NULL on
// bad arguments.
solkat_highpass solkat_highpass_create(double cornerHz, double rate);
void solkat_highpass_destroy(solkat_highpass q);
// How long its ringing takes to fall 80 dB [s]; 0 for NULL.
double solkat_highpass_settle_seconds(solkat_highpass q);
// Zero state: settled for a stream that starts with nothing below the corner.
void solkat_highpass_reset(solkat_highpass q);
// x : n samples, filtered in place; level : the level beside each, >= 0
// [size: n].
void solkat_highpass_execute(solkat_highpass q, float* x, const float* level, size_t n);

}
