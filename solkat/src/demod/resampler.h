#pragma once
// Resampling of real samples by any ratio (channel rate to audio rate): a
// Kaiser-windowed low-pass held as a bank of polyphase rows; each output
// reads the two rows around its fractional position and blends them
// linearly. The position advances in steps exact to 2^-64 of a sample, so
// it neither drifts over hours nor depends on how the input is cut.
#include <cstddef>

#include "solkat.h"

namespace solkat {

typedef struct solkat_resamp_s* solkat_resamp;

// inRate, outRate : samples/s, > 0; pass, stop : band edges relative to the
// input rate, 0 < pass < stop <= 0.5 (stop is where stopDb is reached);
// maxBlock : largest n of one execute call. Output sample k is the input
// signal at time k / outRate less half the filter's length; n inputs give
// n * outRate / inRate outputs (+-1).
SOLKAT_API solkat_resamp solkat_resamp_create(double inRate, double outRate, double pass, double stop, double stopDb,
                                              size_t maxBlock);
// The same positions by linear interpolation between the two input samples
// around each (no band limit: for a signal whose band is far below both
// rates, or whose aliases do not matter). Its outputs come when those of a
// bank of the given reach (solkat_resamp_reach, 2 to 201) would, so the two
// started at the same sample give the same count from every block, each
// output standing for the same time. NULL on bad arguments.
SOLKAT_API solkat_resamp solkat_resamp_create_linear(double inRate, double outRate, size_t reach, size_t maxBlock);
SOLKAT_API void solkat_resamp_destroy(solkat_resamp q);
SOLKAT_API void solkat_resamp_reset(solkat_resamp q);
// Resets, then places output sample 0 at input sample `at` (counted from
// the first input after this call, may be fractional, at >= 0) in place of
// half a filter early: the outputs then stand for input times at + k *
// inRate / outRate exactly, none comes before input `at` plus half a filter
// has arrived, and inputs before `at` only fill the filter.
SOLKAT_API void solkat_resamp_start_at(solkat_resamp q, double at);
// Half the filter's length [input samples]: how far an output reads on
// either side of its position.
SOLKAT_API size_t solkat_resamp_reach(solkat_resamp q);
// Largest output of one execute call.
SOLKAT_API size_t solkat_resamp_max_output(solkat_resamp q);
// x : n samples (n <= maxBlock); y : room for solkat_resamp_max_output;
// returns the outputs written.
SOLKAT_API size_t solkat_resamp_execute(solkat_resamp q, const float* x, size_t n, float* y);

}
