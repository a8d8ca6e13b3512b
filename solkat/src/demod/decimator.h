#pragma once
// Decimation by 2^stages in half-band steps. Each step only has to keep the
// final channel (|f| <= keepHz) free of aliases, so the early steps, where
// the rate is high, need a handful of taps; the filters grow as the rate
// falls. Half-band taps are zero at even offsets, so each output costs about
// half its filter length.
#include <complex>
#include <cstddef>
#include <vector>

namespace solkat {

typedef struct solkat_decim_s* solkat_decim;

// rate : input samples/s; keepHz : half-width that must pass, > 0;
// stages : number of halvings (0 passes samples through); maxBlock : largest n.
solkat_decim solkat_decim_create(double rate, double keepHz, unsigned stages, size_t maxBlock);
void solkat_decim_destroy(solkat_decim q);
void solkat_decim_reset(solkat_decim q);
// Output k stands for input 2^stages k (each step's filter is centred on
// it); returns how far an output reads on either side [input samples], so
// also how many inputs past it must arrive before it comes out.
size_t solkat_decim_reach(solkat_decim q);
// Returns the outputs written to y (room for maxBlock / 2^stages + 64).
size_t solkat_decim_execute(solkat_decim q, const std::complex<float>* x, size_t n, std::complex<float>* y);

}
