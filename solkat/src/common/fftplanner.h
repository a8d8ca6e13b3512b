#pragma once
// FFTW plans, made in one place: FFTW's planner is not thread-safe (only
// fftwf_execute* is), so every plan and wisdom call of the library comes from
// here, under one lock. Plans are out-of-place, made on fftwf_malloc'd arrays,
// and run with fftwf_execute_dft on any other pair aligned at least as
// fftwf_malloc aligns (64 bytes is enough). They live until the process ends
// (a worker may still run one at exit).
//
// A length's first plan never waits for a measurement: it is the measured
// plan when the wisdom kept in $XDG_CACHE_HOME/kavlor/fftw-wisdom (~/.cache
// when unset) holds the length, else an estimated one, made at once. The
// length is then measured on a thread of the planner's own, the wisdom file
// rewritten, and the length's slot switched to the measured plan; callers
// that load the slot before each transform move over at their next one.
// A measurement takes a core for seconds (and FFTW's timings are noise while
// a load runs beside it), so it starts only while no waterfall run is busy
// (see fftPlanRunBusy): a first load runs its estimate throughout and the
// length is measured once it is over. A run begun during a measurement does
// not wait for it either: it starts on the estimate and moves over when the
// measured plan is ready.
// Nothing waits for that measurement (but a length the program does not
// offer, first asked for during one), nor can stop it: it ends by itself
// (within kMeasureLimitSeconds), and its thread and state live as long as the
// process, so a worker destroyed meanwhile only stops using the plan.
#include <atomic>

#include <fftw3.h>

#include "solkat.h"

namespace solkat {

// Largest FFT length the library plans (the program offers up to 1,048,576).
inline constexpr int kMaxFftLength = 1 << 22;

// The plan to run for a length now; see above. Never null, lives forever.
using FftPlanSlot = std::atomic<fftwf_plan>;

// Slot of the forward complex plan of length n, 1 <= n <= kMaxFftLength;
// nullptr otherwise or when FFTW cannot plan it. Load it before each
// transform (memory_order_acquire).
SOLKAT_API const FftPlanSlot* fftPlanSlotForward(int n);
// The plan the slot holds now (nullptr as above).
SOLKAT_API fftwf_plan fftPlanForward(int n);

// Where a length's plan stands.
enum class FftPlanState {
    None,      // never asked for
    Pending,   // estimated plan in use, its measurement queued
    Measuring, // estimated plan in use, FFTW measuring
    Measured,  // measured plan in use (from wisdom or measured in this run)
    Estimated, // estimated plan kept: the measurement failed or ran out of time
};
SOLKAT_API FftPlanState fftPlanState(int n);

// A waterfall run began (true) or is over (false: its rows painted, or its
// worker stopped). Measurements wait while any run is busy; neither call
// waits for anything.
SOLKAT_API void fftPlanRunBusy(bool busy);
// For tests: the runs busy now.
SOLKAT_API int fftPlanBusyRuns();

// For tests. Waits until n's measurement is over (None, Measured or
// Estimated); never returns while measurements are held or a run is busy.
SOLKAT_API FftPlanState fftPlanAwaitMeasurement(int n);
// For tests. Waits until no measurement is queued or under way (the
// measurer reads the environment); as above, never while held or busy.
SOLKAT_API void fftPlanAwaitIdle();
// While held, no measurement starts (queued ones stay Pending).
SOLKAT_API void fftPlanHoldMeasurements(bool hold);
// Forgets the wisdom read so far and reads the wisdom file again at the next
// new length (plans made already stay).
SOLKAT_API void fftPlanForgetWisdom();

}
