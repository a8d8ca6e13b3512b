#pragma once
// One demodulator chain: shift of the passband to baseband, decimation in
// half-band stages to a channel rate suited to the passband (1 kHz at the
// least, so that no filter after it reads far in time), the channel
// filter from the low/high edges (shifted by the passband tuning), the mode's
// demodulator, and resampling to the audio rate. All frequencies are offsets
// from the recording's centre frequency [Hz].
//
// In USB and LSB (CW plays as them) the channel filter's edge on the side
// of the carrier reference is steep (at most 360 Hz from pass to stop) and
// reaches no more than half of that past the reference: a range that starts
// at the reference has the edge centred on it (-6 dB there), so what lies
// past the reference, which would play mirrored, stays out at any width.
// Their filter is as narrow as the range, down to 50 Hz. A long channel
// filter runs by fast convolution, which delays the output by one more
// block (solkat_demod_start and solkat_demod_latency account for it) but
// reads no farther.
//
// The channel holds what of the passband the output can reach: the part
// inside the recording's band and, as a mode demodulates around its carrier
// reference (the low edge in USB, the high edge in LSB, the middle in SAM,
// NFM, WFM and None), within the audio's Nyquist of it (USB, LSB, SAM,
// None) or within half the recording's rate (NFM, WFM); AM's envelope needs
// no reference. A passband with nothing there plays silence, never a
// carrier folded around a sample rate.
#include <complex>
#include <cstddef>
#include <cstdint>

#include "common/samples.h"
#include "demod/demodmode.h"
#include "solkat.h"

namespace solkat {

struct DemodConfig {
    double inRate = 0.0;   // complex samples per second of the recording, > 0
    double lowHz = 0.0;    // low edge of the passband
    double highHz = 0.0;   // high edge of the passband
    double pbtHz = 0.0;    // passband tuning: moves the filter, not the carrier reference
    DemodMode mode = DemodMode::AM;
    int audioRate = 48000; // output samples per second, > 0; its Nyquist bounds what USB, LSB, SAM and None hear
};

typedef struct solkat_demod_s* solkat_demod;
// SOLKAT_API: exported for the start benchmark (bench/recordingstart_bench.cpp)
// and the tests that run a chain and an AGC at known samples.

// Largest input block accepted by one execute call [complex samples].
inline constexpr size_t kDemodMaxBlock = 1 << 16;

// Returns NULL (and sets `why`) for a configuration it cannot run.
SOLKAT_API solkat_demod solkat_demod_create(const DemodConfig& cfg, const char** why);
SOLKAT_API void solkat_demod_destroy(solkat_demod q);
void solkat_demod_reset(solkat_demod q);
// Largest audio output of one execute call of n <= kDemodMaxBlock samples.
SOLKAT_API size_t solkat_demod_max_output(solkat_demod q);
// x : n samples as recorded (words of `word`, interleaved I/Q, [size:
// n * complexSampleBytes(word)], n <= kDemodMaxBlock), converted on the way;
// y : room for solkat_demod_max_output samples; returns the audio samples
// written.
SOLKAT_API size_t solkat_demod_execute_words(solkat_demod q, SampleWord word, const uint8_t* x, size_t n, float* y);

// Sets the chain up for a span that starts at recording sample `first`,
// read from sample `from` <= first on, after `mirrored` mirror images of the
// samples after `from` (solkat_demod_execute_mirrored; 0 where the
// recording has the samples before): state reset, and output sample k then
// stands for recording sample first + (k - before) * inRate / audioRate
// (within a fraction of an output sample), whatever the filters' delays.
// The first `before` outputs are the lead-in the caller drops; output 0 is
// clean (reads only samples that went in) when it stands at least
// solkat_demod_reach samples after from - mirrored. Without this call the
// output comes half the chain's filters late and starts with the first
// input.
SOLKAT_API void solkat_demod_start(solkat_demod q, uint64_t from, uint64_t mirrored, uint64_t first, uint64_t before);
// Where the mirror images of a recording's edge come from (see
// demod/mirrorimages.h): the block their turns are measured on, within the
// recording, and the samples whose reflections make them, from sourceHi
// down to sourceLo; those outside the recording go in as zeros.
struct MirrorSpan {
    uint64_t blockFrom = 0, blockTo = 0; // [blockFrom, blockTo)
    int64_t sourceHi = -1, sourceLo = 0;
};
// Sets up `count` mirror images beside recording sample `centre` (c), the
// recording holding `length` samples: before it (at a start, on the
// samples after c) or after it (at the recording's end, on those before
// c). The images continue every steady component through c in amplitude,
// frequency and phase, a carrier in the range as much as a strong station
// outside it, so filters that start or end there ring as little as on read
// samples; what is not steady keeps its level and spectrum. They are
// reflections about a point c' half a block from c on the recording's side
// (the block runs from c, or ends just before it), turned per frequency by
// the phases there.
SOLKAT_API MirrorSpan solkat_demod_mirror_at(solkat_demod q, uint64_t centre, bool before, uint64_t count,
                                             uint64_t length);
// How many of `count` mirror images before a start the chain needs, at
// least `least` (those the filters read before the span): a demodulator
// that keeps no state of its own (USB, LSB, None) needs no more, and
// leaving out whole frames of the images (and of the decimation) keeps the
// rest as they were, so its output is that of all `count`. `count` where
// the demodulator settles on what comes before (DC removal, carrier loop,
// AM's carrier).
SOLKAT_API uint64_t solkat_demod_mirror_needed(solkat_demod q, uint64_t count, uint64_t least);
// x : n samples (words of `word`) of the span's block from recording
// sample pos on; call it for each part of [blockFrom, blockTo) before the
// first solkat_demod_execute_mirrored.
SOLKAT_API void solkat_demod_mirror_block(solkat_demod q, SampleWord word, const uint8_t* x, size_t n, uint64_t pos);
// Feeds the chain the images made of the n samples x (recording samples
// pos ... pos + n - 1; NULL: n zeros, for those outside the recording),
// n <= kDemodMaxBlock / 2. Call it for consecutive blocks of decreasing pos
// over the span's sources, before the start's first read (the images before
// c), or after the recording's last sample (those after). The images go
// in in the order of time, each once the samples up to a block past
// its reflection are in, and none after the count set. Returns the audio
// samples written to y.
SOLKAT_API size_t solkat_demod_execute_mirrored(solkat_demod q, SampleWord word, const uint8_t* x, size_t n,
                                                uint64_t pos, float* y);
// How far an output sample reads on either side [recording samples]: after
// solkat_demod_start, the output for recording sample s depends on samples
// s - reach to s + reach alone. It comes out once sample s + reach +
// solkat_demod_latency has gone in; what goes in after s + reach (zeros,
// say) changes nothing of it but how the sums of a fast convolution round.
SOLKAT_API size_t solkat_demod_reach(solkat_demod q);
// How far an output sample reads before it [recording samples]: the reach
// less what AM's and SAM's carrier reads ahead of the audio.
SOLKAT_API size_t solkat_demod_reach_behind(solkat_demod q);
// Where AM's and SAM's audio is cut below its band [Hz]: nothing a station
// sends lies there, while a carrier's flutter may; the AGC makes the cut
// (solkat_agc_set_cut), on the audio it has levelled. 0 in other modes.
SOLKAT_API double solkat_demod_cut_hz(solkat_demod q);
// How long AM's and SAM's cut under the audio band rings [s]; 0 in other
// modes.
SOLKAT_API double solkat_demod_ring_seconds(solkat_demod q);
// How much later than its reach an output comes out [recording samples]:
// the block of a channel filter run by fast convolution, 0 otherwise.
size_t solkat_demod_latency(solkat_demod q);
// As solkat_demod_execute_words for n samples of zero: the span's end past
// the recording's end. n <= kDemodMaxBlock.
size_t solkat_demod_execute_silence(solkat_demod q, size_t n, float* y);

// Channel rate [Hz] and the carrier reference the chain demodulates around.
double solkat_demod_channel_rate(solkat_demod q);
double solkat_demod_carrier_hz(solkat_demod q);
// How far below the level it is judged at the audio comes [dB]: NFM and
// WFM play their rated deviation (5 kHz, 75 kHz) that much below full scale,
// the other modes 0. The AGC, when on, lifts it back (solkat_agc_set_headroom).
SOLKAT_API double solkat_demod_headroom_db(solkat_demod q);
// AM and SAM: the carrier's level beside each audio sample of the last
// execute call, for the AGC to take its gain from: the carrier smoothed
// below the audio band, following a step at once (see demod/carrier.h);
// in SAM that of the channel's magnitude, which stays when the carrier loop
// slips. NULL in the other modes. The carrier is read kCarrierAheadMs ahead
// of the audio; solkat_demod_reach and solkat_demod_start count it.
SOLKAT_API const float* solkat_demod_carrier_levels(solkat_demod q);
// Mean channel power of the last execute call, relative to full scale.
double solkat_demod_channel_power(solkat_demod q);
// Channel samples of the last execute call with the carrier reference at 0 Hz.
const std::complex<float>* solkat_demod_carrier_samples(solkat_demod q, size_t* n);

}
