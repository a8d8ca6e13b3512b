#pragma once
// One demodulator chain: shift of the passband to baseband, decimation in
// half-band stages to a channel rate suited to the passband, the channel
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
// block (the reach and solkat_demod_start account for it).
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

// Largest input block accepted by one execute call [complex samples].
inline constexpr size_t kDemodMaxBlock = 1 << 16;

// Returns NULL (and sets `why`) for a configuration it cannot run.
solkat_demod solkat_demod_create(const DemodConfig& cfg, const char** why);
void solkat_demod_destroy(solkat_demod q);
void solkat_demod_reset(solkat_demod q);
// Largest audio output of one execute call of n <= kDemodMaxBlock samples.
size_t solkat_demod_max_output(solkat_demod q);
// x : n samples as recorded (words of `word`, interleaved I/Q, [size:
// n * complexSampleBytes(word)], n <= kDemodMaxBlock), converted on the way;
// y : room for solkat_demod_max_output samples; returns the audio samples
// written.
size_t solkat_demod_execute_words(solkat_demod q, SampleWord word, const uint8_t* x, size_t n, float* y);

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
void solkat_demod_start(solkat_demod q, uint64_t from, uint64_t mirrored, uint64_t first, uint64_t before);
// Sets the centre c of the mirror images, recording sample `centre`: x
// holds n >= 1 samples (words of `word`) from recording sample pos on,
// centre = pos (the images go before it, at a start) or centre = pos + n - 1
// (after it, at the recording's end); the few nearest it count. The images
// continue a signal through c as the recording would (amplitude, frequency
// and phase of what is strongest in the channel), so filters that start or
// end there ring as little as on read samples.
void solkat_demod_mirror_at(solkat_demod q, SampleWord word, const uint8_t* x, size_t n, uint64_t pos,
                            uint64_t centre);
// Feeds the chain the images of the n samples x (recording samples pos ...
// pos + n - 1) mirrored in time about the centre: the image of sample s
// stands at 2c - s. Call it for blocks of decreasing pos, and before the
// start's first read (the images before c), or after the recording's last
// sample (those after). Returns the audio samples written to y.
size_t solkat_demod_execute_mirrored(solkat_demod q, SampleWord word, const uint8_t* x, size_t n, uint64_t pos,
                                     float* y);
// How far an output sample reads on either side [recording samples]: after
// solkat_demod_start, the output for recording sample s is complete once
// sample s + reach has gone in.
size_t solkat_demod_reach(solkat_demod q);
// As solkat_demod_execute_words for n samples of zero: the span's end past
// the recording's end. n <= kDemodMaxBlock.
size_t solkat_demod_execute_silence(solkat_demod q, size_t n, float* y);

// Channel rate [Hz] and the carrier reference the chain demodulates around.
double solkat_demod_channel_rate(solkat_demod q);
double solkat_demod_carrier_hz(solkat_demod q);
// AM and SAM: the carrier's level beside each audio sample of the last
// execute call, for the AGC to take its gain from: the carrier smoothed
// below the audio band, following a step up at once (see demod/carrier.h);
// in SAM that of the channel's magnitude, which stays when the carrier loop
// slips. NULL in the other modes.
const float* solkat_demod_carrier_levels(solkat_demod q);
// Mean channel power of the last execute call, relative to full scale.
double solkat_demod_channel_power(solkat_demod q);
// Channel samples of the last execute call with the carrier reference at 0 Hz.
const std::complex<float>* solkat_demod_carrier_samples(solkat_demod q, size_t* n);

}
