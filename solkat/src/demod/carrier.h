#pragma once
// The carrier under an AM envelope (or under a synchronous detector's
// in-phase output): what the DC removal takes out of the audio, and the
// level the AGC takes the gain from.
//  - The DC removal is a one-pole high-pass at 30 Hz, as in the other modes.
//  - A carrier that steps up past twice the envelope's peaks (more than any
//    modulation gives) is followed at once: for 20 ms the carrier is the
//    middle of the envelope's range since the step, so the audio swings no
//    further than the modulation does, where the DC removal alone would let
//    the step through as a thump of the carrier's size. An envelope that
//    falls back under the level that started it was a click: the carrier
//    is then what it was before.
//  - The level is the carrier smoothed again at 3 Hz, below the lowest
//    audio, so a gain taken from it leaves the bass as it is; it follows a
//    step up as the carrier does, a fall to under a quarter of it as fast
//    as the DC removal, and after a start it is the envelope's mean so far.
#include <cstddef>

namespace solkat {

typedef struct solkat_carrier_s* solkat_carrier;

// rate : samples/s, > 0. Returns NULL for a bad rate.
solkat_carrier solkat_carrier_create(double rate);
void solkat_carrier_destroy(solkat_carrier q);
// Forgets the carrier: the next sample is the first (the DC removal starts
// from it, so nothing steps in from zero).
void solkat_carrier_reset(solkat_carrier q);
// x : n envelope samples, in place, to the envelope less its carrier;
// level : NULL or room for n, the carrier's level beside each sample (>= 0
// for an envelope; an in-phase output's may be negative).
void solkat_carrier_execute(solkat_carrier q, float* x, float* level, size_t n);

}
