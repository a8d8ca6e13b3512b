#pragma once
// The carrier under an AM envelope (or under a synchronous detector's
// in-phase output): what comes off the audio, and the level the AGC takes
// the gain from. It reads kCarrierAheadMs ahead of what it gives out.
//  - The level is the envelope through a four-pole Bessel low-pass, -3 dB at
//    about 6 Hz, whose delay (flat through its passband) is the reading
//    ahead: it is that of the audio beside it, so a fade is followed
//    without lag, while bass reaches it about 28 dB down at 20 Hz and 59 dB
//    at 50 Hz and leaves the gain alone. A faster swing (a flutter of
//    5-15 Hz) is followed only in part: the rest of it lies below the
//    audio's band, which the cut below 24 Hz after the gain takes off.
//  - The audio's carrier is that level, beside it to the sample: what the
//    gain is taken from is what comes off the audio. A linear filter, so
//    bass and an overmodulated in-phase output come out undistorted,
//    whatever their depth. It holds while a rise is watched (the level is
//    taking in what may be a click) and from a step until its edge goes
//    out (the level is the carrier after it).
//  - A step is a new carrier from its edge: a rise past twice the
//    envelope's crests (which follow a rise within a millisecond, as much
//    slower over a channel narrower than +-5 kHz once the level has
//    started; a rise is watched from where it passes twice crests that
//    follow it over 4 ms, so static, which climbs to its peaks a wiggle of
//    its band at a time, passes them before they have taken it in: a
//    weak burst is watched and blanked, and its peaks lift no crests that
//    the bursts after it must pass) that most of the next 40 ms keep, its
//    last 8 ms among them (a click or a burst of static, gone by then, is not
//    followed), or whose mean keeps past 1.8 times the carrier before over
//    them, over their last 8 ms and over the last 2 of those (a carrier
//    under deep bass and a tone keeps under twice the old crests most of
//    the time, but its mean keeps; a swell gone within the tail leaves
//    the last 2 ms at the carrier before), and where the channel keeps its
//    phase through it: given the channel's coherence beside the input, a
//    rise over which less than 0.3 of the channel's power keeps its phase
//    (static; a station keeps over 0.4 of it, however modulated) is
//    static, blanked as a click while it goes on, up to 0.3 s; or a fall
//    within a millisecond to under 0.4 of the carrier from 2.5 times as
//    high that nearly all of the next 20 ms keep under half of it (a
//    trough of the modulation or of a flutter comes back sooner or falls
//    slower). The carrier it falls from is the level, or the envelope's
//    mean over the 20 ms before where that is lower: the level stands for
//    the carrier its delay back, several dB above it down a fast fade
//    (within that delay and 20 ms of a step, the level alone).
//    An in-phase output's own mean is no measure of its carrier in a
//    selective fade: its tracker takes the mean of the channel's envelope
//    beside it where it is given one, and the level alone where it is not.
//    A smaller step (from about 2.5 dB) is one in the
//    envelope's mean: the 20 ms after its edge against the 20 ms before it,
//    each even to within 10 % over its two halves, and the 10 ms before
//    those even with them (modulation of 100 Hz and up averages out; bass,
//    a flutter, a fade or a burst is uneven), and the step larger than the
//    square of the largest ratio between any two 20 ms means next to each
//    other over the 40 ms before (since the last step settled): bass that
//    leaves part of a cycle over in a half, down a fade, evens the halves
//    now and then, but the mean swings as far by itself. Under bass too
//    deep for any half to be even (a 60 Hz bass at 50 %), the same is looked
//    for in the mean with the bass taken out (means over 20 ms of means over
//    17 ms): a step is a ramp 36 ms long there, its sides the 20 ms before
//    it and the 10 ms after, each even within 5 %, the step larger than the
//    square of how far that mean moved as far apart over the 100 ms before,
//    and its edge where the ramp crosses the middle, less half its length.
//    The step is known before its edge goes out, so the carrier on either
//    side of it is that side's own: no thump.
//    The level starts again from the edge at once (the crests too: after
//    a fall, from past the edge's millisecond and from what keeps under
//    the fall's threshold, so that a carrier back before the fall's watch
//    ends is watched as the rise it is), the audio's carrier
//    when the edge goes out (between two steps at the envelope's mean,
//    gaps left out; with a rise then watched, the level from before it; a
//    small step found after the edge before it went out, but within the
//    reading ahead of it, sets the carrier since at the envelope's mean
//    between the two, where the level had taken in what lies past it);
//    for 5 ms after a rise it is the envelope's own where that is higher
//    (the channel filter rings over the new carrier).
//  - Nothing moves before its cause: a rise's level, watched or counted,
//    stays the carrier before it until 6 ms before its edge (time for the
//    gain to fall at its attack, within an AGC's window), and a fall's
//    until its edge. Elsewhere the level and the audio's carrier keep
//    within the range the envelope has shown over the last 100 ms up to
//    9 ms ahead of the audio (through a fast low-pass; worked out each
//    millisecond, it moves from one to the next in a straight line, so the
//    carrier kept in it does not step): a fade, a flutter or bass lies
//    inside it, and a step told from none of them (a small one
//    under bass) moves them no earlier than that. So they do while a fall
//    is watched, which any deep trough starts: the level then takes in
//    what is still ahead of the audio, and the carrier would step between
//    it and the range at each watch's start and end.
//  - A fall that comes back before it counts, lying near 0 on the mean, is
//    a gap: it plays at its own mean (quiet), and the level leaves it out.
//    Where its watch began on a trough of the programme that came back
//    before the carrier dropped out, the gap is the longest stretch under
//    the watch's threshold after that.
//  - Where the carrier taken off the audio changes at once (a step's edge, a
//    gap's two ends, a click), the audio is blanked: a quarter of a
//    millisecond either side of the change (the whole of a click), faded
//    out before and in after over 2 ms (both longer in proportion over a
//    channel narrower than +-5 kHz). The envelope crosses over there as
//    the channel filter lets it, which a carrier that jumps in one sample
//    would leave in the audio as a click; all of them count before they go
//    out, so the fade starts in time. A rise is blanked from when its watch
//    starts (as a click would be) until it counts, so over however narrow a
//    channel the fade starts in time for whatever it turns out to be: the
//    blank then runs on into the click's or the step's own (or goes, where
//    none of its fade has gone out). No channel is timed as narrower than
//    about +-380 Hz, whose fade just fits the reading ahead.
//  - Anywhere else the carrier taken off moves by more than 1 % in one
//    sample (what it is taken from changes: the level starts again, the
//    range it keeps within moves, a watch starts or ends), it glides there
//    over the blank's fade from where it was, so no sample jumps.
//  - A rise that is not kept (a burst of static, a click) is neither: the
//    level and the crests are as without it, the audio's carrier does not
//    take it, and it is blanked (a noise blanker): nothing of it plays, the
//    gain does not duck for it, and the programme after it plays on at its
//    level. It spans the samples further from the carrier than the carrier
//    is from 0, the millisecond before them, and 2 ms either side (the
//    channel filter lets it in before and rings it out after; longer in
//    proportion for a channel narrower than +-5 kHz), up to the last such
//    sample whose millisecond keeps on the mean further from the carrier
//    than three quarters of it (the programme's own peaks later in the
//    watch do not draw it out: a programme keeps nearer unless
//    overmodulated throughout); a burst still going on when its watch ends
//    goes on as the same click while the envelope's mean over a millisecond
//    stays past the watch's threshold, however long it lasts. The range the
//    level keeps within takes the envelope a rise's watch late, a click's
//    samples as its carrier: no burst widens it.
#include <cstddef>
#include <cstdint>

#include "solkat.h"

namespace solkat {

// How far the tracker reads ahead of its output [ms].
inline constexpr double kCarrierAheadMs = 55.0;

typedef struct solkat_carrier_s* solkat_carrier;

// The share of the channel's power that keeps its phase over the tracker's
// inputs from `from` to `to` (counted from its reset, the first 0), as its
// caller knows it from the channel the inputs come from.
struct CarrierCoherence {
    float (*over)(void* context, int64_t from, int64_t to) = nullptr;
    void* context = nullptr;
};

// The channel's half-width the blanks are timed for [Hz]: a narrower
// channel's filter spreads a click, and crosses over at a step, over
// longer, in proportion.
inline constexpr double kCarrierClickWidthHz = 5000.0;

// rate : samples/s, > 0; inPhase : the input is a synchronous detector's
// in-phase output, not an envelope; halfWidth : the channel's half-width
// [Hz]. Returns NULL for a bad rate.
SOLKAT_API solkat_carrier solkat_carrier_create(double rate, bool inPhase = false,
                                                double halfWidth = kCarrierClickWidthHz);
SOLKAT_API void solkat_carrier_destroy(solkat_carrier q);
// Forgets the carrier: the next sample is the first, and the delay gives
// silence (at the first sample's level) before it.
SOLKAT_API void solkat_carrier_reset(solkat_carrier q);
// The output's delay behind the input [samples]: round(kCarrierAheadMs).
SOLKAT_API size_t solkat_carrier_delay(solkat_carrier q);
// x : n envelope samples, in place, to the envelope less its carrier,
// delayed by solkat_carrier_delay; level : NULL or room for n, the
// carrier's level beside each output sample (>= 0 for an envelope; an
// in-phase output's may be negative). envelope : NULL, or beside an
// in-phase x, the channel's envelope at x's rate, sample for sample: a fall
// is then judged against the carrier it shows (as an envelope's tracker
// judges it), which a flat fade moves with the in-phase output's, and a
// selective one does not take from under the sidebands.
// coherence : NULL, or where a rise would count as a step, the share of
// the channel's power that keeps its phase over it (near 1 for a station,
// however modulated; for static its share of the carrier under it): a rise
// over which it is under kCoherentShare is taken for static (see above),
// until it has lasted longer than a burst of static does. NULL: every rise
// counts as coherent.
SOLKAT_API void solkat_carrier_execute(solkat_carrier q, float* x, float* level, size_t n,
                                       const float* envelope = nullptr, const CarrierCoherence* coherence = nullptr);
// As solkat_carrier_execute with room for the level, but x is left as it
// is: the level alone, for a carrier whose audio nobody plays.
SOLKAT_API void solkat_carrier_level(solkat_carrier q, const float* x, float* level, size_t n,
                                     const CarrierCoherence* coherence = nullptr);

}
