#pragma once
// solkat_fftworker: the waterfall's FFT worker. Feeders hand it blocks of
// sample words (copied at the call into reused blocks); its threads take
// them from one queue, short blocks several at a time, transform each and
// put the row into the view.
//
// A feeder run is begin ... blocks ... end. `end` queues a marker behind the
// run's blocks; when a thread reaches it (every block queued before it
// painted) it counts one completion, which take_completion hands out once.
// So every run that ends yields exactly one completion, also a run that fed
// nothing, and overlapping runs (a second begin while the worker lives) are
// each counted. The threads live from create to destroy. From its begin to
// its completion (or the worker's destroy) a run counts as busy for the FFT
// planner, which measures no plan meanwhile.
//
// A run's begin and end are called on the thread that feeds the run. Short
// blocks that thread queues in between may be handed to the threads a few
// at a time (counted as waiting meanwhile); its end hands over the rest.
#include <cstdint>

#include "solkat.h"
#include "waterfall/waterfallview.h"

typedef struct solkat_fftworker_s* solkat_fftworker;

// _view    : the view rows are put into; borrowed, must outlive the worker
// _threads : transform threads, 1 ... 16; 0 picks a share of the machine's cores
SOLKAT_API solkat_fftworker solkat_fftworker_create(solkat_wfview _view, int _threads);
// Stops the threads (blocks still queued are dropped) and joins them.
SOLKAT_API void solkat_fftworker_destroy(solkat_fftworker _q);

SOLKAT_API int solkat_fftworker_run_begin(solkat_fftworker _q);
SOLKAT_API int solkat_fftworker_run_end(solkat_fftworker _q);

// Queues one block; returns at once unless the queue is full, then waits for
// room. Full: more than 1 GiB queued, counted as the program counts it (16
// bytes per sample), or more than 32 MiB of the blocks' own bytes (or, for
// blocks so long that fewer fit, one block per thread and one more).
//  _fftLength : complex samples in the block, 1 ... solkat::kMaxFftLength
//  _block     : the samples, I then Q, each of _bits bits [size: _fftLength * _bits / 4 bytes]
//  _row       : bitmap row of the block
//  _bits      : 8, 16, 24 or 32; any other width queues nothing
//  _floatSamples : 32-bit words are IEEE float (else signed integer)
// returns 0 when queued, -1 when dropped for an invalid argument.
SOLKAT_API int solkat_fftworker_process(solkat_fftworker _q, int32_t _fftLength, const void* _block, int32_t _row,
                                        uint32_t _bits, bool _floatSamples);

// Blocks queued and not yet painted.
SOLKAT_API int64_t solkat_fftworker_num_waiting(solkat_fftworker _q);
// 1 (and one completion consumed) when a run has completed, else 0.
SOLKAT_API int64_t solkat_fftworker_take_completion(solkat_fftworker _q);

// Tests only: every worker's threads wait _microseconds (0: not at all, the
// default) before painting each row of the current bitmap, so that a test
// can catch the program looking at rows the worker has not painted yet.
SOLKAT_API void solkat_fftworker_set_test_row_delay(int _microseconds);
// Tests only: while _held is non-zero, every worker's threads wait before
// painting or passing over any row, so that a run's completion cannot come
// until the test lets go. A held worker must be let go before it is destroyed.
SOLKAT_API void solkat_fftworker_set_test_hold(int _held);
