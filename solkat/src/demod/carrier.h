#pragma once
// The carrier under an AM envelope (or under a synchronous detector's
// in-phase output): what comes off the audio, and the level the AGC takes
// the gain from. It reads kCarrierAheadMs ahead of what it gives out, so it
// knows a change of the carrier before the audio that holds it leaves:
//  - The carrier is the envelope smoothed at 9 Hz (two poles), whose delay
//    the reading ahead makes up: the level is that of the audio beside it,
//    so a fade is followed without lag, and the bass (above 30 Hz) stays
//    out of it.
//  - A step is a new carrier from its first sample on: a rise past twice
//    the envelope's crests that most of the next 20 ms keep (a click, which
//    few of them keep, is not followed), or a fall under a quarter of the
//    carrier that nearly all of the next 20 ms keep under half of it (a
//    trough of the modulation, even at full depth in the bass, comes back
//    sooner). The carrier on either side of it is that side's own, so the
//    audio swings no further than the modulation does: no thump. After a
//    step (and a start) the carrier is the mean of the envelope from the
//    step over as long as the reading ahead, then smoothed from there.
//  - A shorter gap of the envelope (under an eighth of the carrier on the
//    mean) is a dropout that the carrier comes back from: the gap plays at
//    its own mean (quiet) and the level holds over it.
#include <cstddef>

#include "solkat.h"

namespace solkat {

// How far the tracker reads ahead of its output [ms].
inline constexpr double kCarrierAheadMs = 25.0;

typedef struct solkat_carrier_s* solkat_carrier;

// rate : samples/s, > 0. Returns NULL for a bad rate.
SOLKAT_API solkat_carrier solkat_carrier_create(double rate);
SOLKAT_API void solkat_carrier_destroy(solkat_carrier q);
// Forgets the carrier: the next sample is the first, and the delay gives
// silence (at the first sample's level) before it.
SOLKAT_API void solkat_carrier_reset(solkat_carrier q);
// The output's delay behind the input [samples]: round(kCarrierAheadMs).
SOLKAT_API size_t solkat_carrier_delay(solkat_carrier q);
// x : n envelope samples, in place, to the envelope less its carrier,
// delayed by solkat_carrier_delay; level : NULL or room for n, the
// carrier's level beside each output sample (>= 0 for an envelope; an
// in-phase output's may be negative).
SOLKAT_API void solkat_carrier_execute(solkat_carrier q, float* x, float* level, size_t n);

}
