#pragma once
// AM's and SAM's detectors and the carrier level the AGC takes their gain
// from (see demod/carrier.h).
//  - AM: the channel's magnitude.
//  - SAM: the in-phase output of a carrier loop with a lock detector.
//    Locked, a 40 Hz loop, its phase error weighted by how much of each
//    sample is the carrier while the output keeps to the in-phase axis (so
//    multipath that fades the carrier and its sidebands apart leaves the
//    loop on their common axis). Unlocked (from the start, after silence, or
//    once it has slipped off the carrier), it takes each sample's phase as
//    it is, so the output is the envelope, and its frequency from how that
//    phase turns, within a millisecond; it holds a carrier once the phase
//    it foresees has stayed close to the samples' over some 10 ms. It lets
//    go only once its output, averaged over 10 ms, has turned well off the
//    in-phase axis and the output's power has too; where it held the
//    carrier and nothing arrived, the loop as it held it goes on, tracking
//    what is left with a phase detector limited to the sine, and its
//    in-phase output plays on (noise or sidebands with no carrier under
//    them play linear, not as their envelope) until the crest jumps or a
//    carrier is held again (one taken over that output and lost again
//    before it counts as held, as a deep null takes and loses it over and
//    over, hands back to the loop as it then is). While the channel's
//    crest is well over the carrier it holds, it coasts at the frequency
//    it held before: if the crest jumped there (a burst of static, a
//    stronger carrier beside it, a station keying on) its output is the
//    envelope; if the carrier sank under it (the carrier fading alone, its
//    sidebands kept), the in-phase output, its phase following the
//    carrier's as the lock detector's mean shows it, the faster the more
//    of the crest the carrier is, so a selective fade plays without the
//    envelope's distortion and a multipath null, through which the
//    carrier's phase swings by up to half a turn, leaves the loop on it.
//    Where the lock is taken or let go, the output crosses over between the
//    in-phase output (of the loop as it held the carrier, going on) and the
//    envelope, or the let-go loop's output, in 2 ms: they can lie far
//    apart. A carrier
//    keying on plays from its first sample, at any phase and 1 kHz off the
//    range's centre too; a burst of static leaves the loop locked, or
//    locked again within some 20 ms of its end, and a carrier beside it,
//    up to 26 dB over it and 0.5-3 kHz off, leaves it locked with no
//    whistle after it.
//  - The audio is the detector's output at the audio rate less its
//    carrier, a linear smoothing of it between steps, so SAM's in-phase
//    output stays linear through overmodulation (it goes below zero
//    there); the level is AM's carrier, SAM's that of the channel's
//    magnitude, which stays while the loop slips or loses a carrier gone
//    under the noise, brought to the audio rate by linear interpolation
//    beside the audio's resampler.
//  - The channel's coherence over a span of the audio, for the carrier's
//    trackers, which tell a stronger carrier from a long burst of static by
//    it: how much of the channel's power keeps its phase over lags of
//    0.5-1.1 ms (longer over a narrow channel, past the time static keeps
//    its phase there), over the channel samples the audio came from (the
//    last quarter second and a block are kept).
#include <complex>
#include <cstddef>

namespace solkat {

typedef struct solkat_amdet_s* solkat_amdet;

// sync : SAM (else AM); channelRate, audioRate : samples/s, > 0; maxChan :
// largest n of solkat_amdet_detect; maxAudio : largest na of
// solkat_amdet_level; audioReach : how far the audio's resampler reads
// either side [channel samples]; halfWidth : the channel filter's
// half-width [Hz]. NULL on bad arguments.
solkat_amdet solkat_amdet_create(bool sync, double channelRate, int audioRate, size_t maxChan, size_t maxAudio,
                                 size_t audioReach, double halfWidth);
void solkat_amdet_destroy(solkat_amdet q);
// Forgets the carrier.
void solkat_amdet_reset(solkat_amdet q);
// After a reset, the audio's resampler started at channel sample `at`:
// SAM's envelope resampler starts so that its outputs come with the
// audio's.
void solkat_amdet_start(solkat_amdet q, double at);
// x : n channel samples (carrier at 0 Hz), n <= maxChan; y : n outputs.
void solkat_amdet_detect(solkat_amdet q, const std::complex<float>* x, size_t n, float* y);
// audio : the na samples the audio's resampler made of the last detect's
// outputs, in place to the audio (delayed by solkat_amdet_delay); the
// carrier's level beside each then in solkat_amdet_levels.
void solkat_amdet_level(solkat_amdet q, float* audio, size_t na);
// [size: the last na]
const float* solkat_amdet_levels(solkat_amdet q);
// The audio's delay behind the resampler's output [audio samples].
size_t solkat_amdet_delay(solkat_amdet q);

}
