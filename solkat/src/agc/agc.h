#pragma once
// Receiver AGC on the demodulated audio.
//  - The level detector takes the peak of |x| over a short window and feeds
//    the gain computer; the audio goes through a delay of that window, so
//    the gain is already down when a strong peak arrives (no overshoot).
//  - Above the threshold the gain holds the output at the target level, the
//    output rising by `slope` dB for an input 100 dB above the threshold;
//    below it the gain stays at its largest (weak signals stay weak).
//  - A falling gain follows at once (attack of 2 ms); a rising gain waits
//    for the hang time when hang is on, then rises no more than 60 dB in
//    `decay` ms, at a steady pace in dB, as a receiver's AGC detector
//    discharging does: a gone carrier lifts the hiss no faster, and a level
//    that falls slower is followed as it goes.
//  - AGC off: the manual gain only. Switched off, the manual gain applies
//    from the next step; switched on, it takes over from the gain the
//    audio has (the manual gain), moving as for any change of level.
//  - After a start (solkat_agc_start) the gain takes the level of the first
//    window at once instead of moving from where it was: a run starts at its
//    signal's gain, not with a fade from 0 dB.
//  - The detector reads the audio's peak, or, keyed, the larger of it and a
//    level given beside the audio (an AM receiver's carrier): the gain then
//    follows the carrier and leaves the modulation, and the noise in its
//    pauses, as they are; where the carrier has faded, dropped out or is
//    overmodulated, the audio's peak is the higher and the gain follows it
//    as in the other modes, so nothing is lifted into full scale. The key
//    counts over the window's two steps nearest the audio going out: it is
//    the carrier's level beside the audio, without lag, so the gain falls
//    with a fading carrier, not before it.
//  - With hang on, a level down to about 1 dB below the one the gain is
//    for starts the hang again, as a higher one does: a level that stays
//    where it was holds the gain, whatever its noise.
// Levels are dBm: the audio's dBFS plus the library's calibration offset, so
// the threshold compares with what the S-meter shows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solkat.h"

namespace solkat {

struct AgcParams {
    bool on = true;
    bool hang = false;
    double thresholdDbm = -100.0; // -160 .. 0
    double manualDb = 20.0;      // gain with AGC off, 0 .. 100
    double slopeDb = 5.0;        // 0 .. 40
    double decayMs = 100.0;      // 20 .. 5000
};

// Peak output level the AGC aims at [dBFS].
inline constexpr double kAgcTargetDbfs = -6.0;

typedef struct solkat_agc_s* solkat_agc;
// SOLKAT_API: exported for the tests, which switch it at a known sample.

// rate : audio samples per second, > 0. Returns NULL for a bad rate.
SOLKAT_API solkat_agc solkat_agc_create(int rate, const AgcParams& p);
SOLKAT_API void solkat_agc_destroy(solkat_agc q);
// New settings; take effect from the next sample (no reset of the level;
// switched on, the gain starts from the one the audio has).
SOLKAT_API void solkat_agc_set(solkat_agc q, const AgcParams& p);
// Gives the AGC the audio's cut below its band (AM's and SAM's, see
// solkat_demod_cut_hz), a Butterworth high-pass at cornerHz over what the
// gain has levelled; 0: none. A carrier that steps, fades or goes then sets
// nothing ringing that the gain lifts after it, and what the cut still
// rings with falls as the level the programme goes out at falls fast (the
// gain, keyed times how far the carrier has fallen while the gain holds:
// off, in its hang, or rising slower than the ringing dies away; with the
// gain held, the ringing of a carrier that steps down falls with it). False
// if it cannot be made.
SOLKAT_API bool solkat_agc_set_cut(solkat_agc q, double cornerHz);
// Restarts: the delay emptied (zeros come out first), the cut's state
// cleared, and the gain set from the first window's level at once; the
// settings stay.
SOLKAT_API void solkat_agc_start(solkat_agc q);
// With a cut, how many samples of the audio ahead it settles on after a
// start (solkat_agc_settle_cut); 0 without one.
SOLKAT_API size_t solkat_agc_cut_ahead(solkat_agc q);
// After a start, before the first sample: settles the cut on the stream
// that `ahead` (the next n samples it will be given, before the gain)
// continues, as if it had been running on it (solkat_highpass_settle_before)
// at the level its first sample goes out at. Without it the cut starts from
// rest, and a programme starting mid-swing rings in it.
SOLKAT_API void solkat_agc_settle_cut(solkat_agc q, const float* ahead, size_t n);
// In place, n samples; output clipped to [-1, 1].
SOLKAT_API void solkat_agc_execute(solkat_agc q, float* x, size_t n);
// As solkat_agc_execute, the detector reading max(|key[i]|, |x[i]|) (key:
// a level beside sample i, [size: n]) in place of |x[i]|.
SOLKAT_API void solkat_agc_execute_keyed(solkat_agc q, float* x, const float* key, size_t n);
// The audio's delay through the AGC [samples]: output sample k is input
// sample k - delay (zeros before the first).
SOLKAT_API size_t solkat_agc_delay(solkat_agc q);
// How long the gain takes to follow a fall of the level [ms]: the decay
// time, plus the hang time when hang is on: the whole way for a fall of up
// to 60 dB; a deeper one takes longer.
double solkat_agc_settle_ms(solkat_agc q);
// Current gain [dB] (with the AGC on, as for audio at the level it is
// judged at: without the headroom).
double solkat_agc_gain_db(solkat_agc q);
// The audio comes `db` (>= 0) below the level it is judged at (FM leaves
// headroom for the manual gain): with the AGC on, the detector reads it that
// much higher and the gain lifts it back, so threshold, slope and output
// level are as for audio at that level; with it off the manual gain alone
// applies. 0 until set; kept over solkat_agc_set and solkat_agc_start.
SOLKAT_API void solkat_agc_set_headroom(solkat_agc q, double db);

// Clamps the parameters to their ranges (values from outside the program).
AgcParams agcParamsFrom(int32_t on, int32_t hang, int64_t thresholdDb, int64_t manualDb, int64_t slopeDb,
                        int64_t decayMs);

}
