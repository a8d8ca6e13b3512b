#pragma once
// Mirror images that continue a signal past a recording's edge, for the
// filters that start or end there. The samples beside the edge, reflected
// in time about a point c' and conjugated, keep each component's amplitude
// and frequency and negate its phase at c'; a turn per frequency, the
// square of the component's phase at c', gives the phase back. So every
// steady component, a carrier in the range as much as a strong station
// outside it, runs on through the edge without a step, and what is not
// steady (noise) keeps its level and spectrum.
//
// The phases come from one block of n samples whose middle (sample n / 2)
// is c', through a symmetric 4-term Blackman-Harris window: its transform
// is real about the middle, so each bin of a component's main lobe (4 bins
// either side) holds that component's phase at c', whatever its frequency,
// and the others' leakage lies 92 dB down. The reflected samples go
// through a short-time transform with the same window, frames a half
// length apart: each frame's bins are turned, and the frames' sum divided
// by that of their windows, so a component comes back as it went in,
// times its turn. Bins under ten times the block's median power (noise)
// keep their phase, so the images' noise is the recording's, reflected.
#include <complex>
#include <cstddef>
#include <cstdint>

#include "solkat.h"

namespace solkat {

typedef struct solkat_mirror_s* solkat_mirror;

// n : block and frame length, a power of two, 1024 <= n <= 65536 (from
// 1024 on, the library's planner never has a create wait for a
// measurement). NULL when it cannot be planned or allocated.
SOLKAT_API solkat_mirror solkat_mirror_create(size_t n);
SOLKAT_API void solkat_mirror_destroy(solkat_mirror q);
// As create, but a mirror of length n that a run gave back is taken again,
// its buffers and window as they were: a run, whose chain is made anew,
// then starts at an edge on memory the last one had. Give it back with
// keep (which keeps a few, destroying the oldest) instead of destroy.
// Both lock only to look through or add to a list of a few kept mirrors,
// which nothing but another chain's take or keep waits for. A chain takes
// its mirror in its run's loop, the first time it meets a recording's edge
// (a start or seek beside it, the recording's end): a take that finds none
// kept creates one there, allocating but never waiting for a measurement
// (create, above). The chain keeps it when destroyed, after its run's loop.
SOLKAT_API solkat_mirror solkat_mirror_take(size_t n);
SOLKAT_API void solkat_mirror_keep(solkat_mirror q);
SOLKAT_API size_t solkat_mirror_length(solkat_mirror q);
// Reflected samples that go in before the first image: image k stands in
// for reflected sample k + lead, turned, and is made of the reflected
// samples less than a length either side of that one.
SOLKAT_API size_t solkat_mirror_lead(solkat_mirror q);
// Reflected samples that `count` images take, the lead-in and the frames
// after the last included.
SOLKAT_API uint64_t solkat_mirror_input(solkat_mirror q, uint64_t count);
// Starts a set of `count` images: the block is zeros until
// solkat_mirror_block fills it, the frames are empty.
SOLKAT_API void solkat_mirror_begin(solkat_mirror q, uint64_t count);
// x : n samples of the block from block sample `offset` on (offset + n <=
// the length); the parts given make one stretch, and what lies outside it
// counts as zero.
SOLKAT_API void solkat_mirror_block(solkat_mirror q, const std::complex<float>* x, size_t n, size_t offset);
// x : n samples in the recording's order (NULL: n zeros), n <= length / 2,
// whose reflections, the last one first, continue the reflected stream.
// Returns the images that became whole, *made of them (at most one hop,
// never more than the count left), valid until the next call.
SOLKAT_API const std::complex<float>* solkat_mirror_execute(solkat_mirror q, const std::complex<float>* x,
                                                            size_t n, size_t* made);

}
