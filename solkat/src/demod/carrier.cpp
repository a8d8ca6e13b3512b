#include "demod/carrier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "common/lanes.h"

namespace solkat {

namespace {
constexpr double kConfirmMs = 20.0;   // how long a fall is watched before it counts (< kCarrierAheadMs)
// How long a rise is watched before it counts, and the end of that watch
// that must still keep it: a burst of static lasts up to some 30 ms, and
// one that has gone before the watch ends is a click, not a new carrier
// (counted as one, its own end would read as a step down: a thump).
constexpr double kRiseConfirmMs = 40.0; // < kCarrierAheadMs less kEdgeMs
constexpr double kRiseTailMs = 8.0;
constexpr double kRiseLeadMs = 6.0;
constexpr double kEdgeMs = 1.0;       // a step down falls this fast
// The envelope's crests follow a rise this fast over a channel of
// kCarrierClickWidthHz and wider, and as much slower over a narrower one,
// whose filter lets the envelope rise as much slower: crests that kept up
// with a burst spread through it would never let it pass twice them. While
// the level starts (after a start or a step) they follow at the fast pace:
// there are no crests yet for a burst to pass, and they must take the
// programme's own in before its crests pass twice them.
constexpr double kPeakAttackMs = 1.0;
constexpr double kPeakReleaseMs = 500.0;
// The crests a rise must pass twice to be watched follow it this fast (so
// scaled too): static climbs to its peaks a wiggle of its band at a time,
// and a weak burst's (6-9 dB over the carrier) mostly lie under twice the
// programme's crests; crests that took each wiggle in within a millisecond
// rose with it, so it was never watched, played, and its peaks lifted them
// for half a second, over which every burst of a train after it played
// too. A programme's own envelope keeps under twice its carrier unless
// overmodulated, so these crests, however far behind, never let it pass.
constexpr double kRiseCrestAttackMs = 4.0;
constexpr float kStepOverPeak = 2.0f; // a rise past this many times the crests may be a step up
constexpr float kStepHeld = 0.5f;     // ... which at least this part of the watch keeps
// ... or which keeps well above the carrier before, over the watch, over
// its tail and over the tail's last quarter: the mean past kSteadyOver
// times that carrier. A carrier stepping up under modulation as deep as
// bass and a tone together may keep under twice the old crests most of the
// time, but its mean keeps; a swell or a passing carrier gone within the
// tail leaves the last quarter at the carrier before. Well above is about
// 5 dB: a step the level's own step finder takes from 2.5 dB, but which the
// watch keeps from it, as a step of 5-8 dB under modulation of 40 % passes
// twice the old crests on its peaks alone and would be taken for a click,
// the station blanked while it lasts. Static keeps there too, as long as it
// lasts: the channel's coherence tells it (below).
constexpr float kSteadyOver = 1.8f;
// A rise is a stronger carrier only where the channel keeps its phase
// through it: its coherence (solkat_carrier_execute), a station's near 1
// however it is modulated, over the watch at least this. Static that rises
// past the crests and keeps there as long as a step would (a crash of
// 50-100 ms) gives its share of the carrier under it and under 0.3 from
// about 6 dB over it: it is a click, blanked while it goes on, and the gain
// does not duck for it. Only for so long: a rise that has gone on past
// kLongestBurstMs is taken as what it is, whatever its phase does.
constexpr float kCoherentShare = 0.3f;
constexpr double kLongestBurstMs = 300.0;
constexpr float kFallUnder = 0.4f;  // a fall under this part of the carrier may be a step down
constexpr float kFallFrom = 2.5f;   // ... from this many times as high kEdgeMs before
constexpr float kFallBelow = 0.5f;    // ... which nearly all the watch keeps under this part
constexpr float kFallHeld = 0.9f;
// a fall that comes back sooner was a gap if its mean magnitude lay under
// this part of the carrier (a trough of full-depth modulation under half
// the carrier has a sixth of it, and an overmodulated one no less, whatever
// rides on it)
constexpr float kGapUnder = 1.0f / 16.0f;
// The crests after a rise or a level step: of every sample since its edge.
constexpr float kAnyCrest = std::numeric_limits<float>::infinity();
// After a step up the level is the envelope's own where that is higher,
// for this long: the channel filter's ringing rides on the new carrier.
constexpr double kRingMs = 5.0;
// A click reaches the audio before the first of its samples that cross the
// threshold and after the last: the channel filter lets it in as it rings
// it out (its taps over a +-5 kHz channel lie within 40 dB of their peak to
// 1.25 ms either side of the middle). The blank spans this long on either
// side, so neither the burst's pre-echo nor its ringing plays, and the
// programme's gap is no longer than that. A narrower channel's filter,
// its transition as much narrower, spreads a click over as much longer.
constexpr double kClickRingMs = 2.0; // at kCarrierClickWidthHz and wider
// A millisecond whose mean distance from the carrier is more than this part
// of it is a burst's (or a programme overmodulated all through it): speech
// at 30 % rms keeps about a quarter of it and its loudest moments over half,
// a tone at 100 % 0.64.
constexpr double kBurstFrom = 0.75;
// Where the carrier taken off the audio changes at once (a step's edge, a
// gap's ends, a click), the envelope crosses over as the channel filter lets
// it: the audio there is blanked this long either side of the change, and
// faded out before and in after over the next (a raised cosine, whose
// spectrum keeps within a few hundred hertz of the programme's), so the
// change plays as a brief pause, not as a click. Over a channel narrower
// than kCarrierClickWidthHz both last as much longer: the filter crosses
// over as much slower, and the fade's spectrum keeps as far within it.
constexpr double kBlankHalfMs = 0.25;
constexpr double kBlankFadeMs = 2.0;
// A rise's blank (should it be a click) begins up to a millisecond and the
// click's ringing before the first sample that starts its watch, and the
// fade before that: all of it after the output beside that sample, so the
// fade starts in time whatever the rise turns out to be. So no channel is
// timed as narrower than this many times kCarrierClickWidthHz (about
// +-380 Hz); a narrower one's filter spreads a click over longer than the
// blank then takes in.
constexpr double kMostNarrower = (kCarrierAheadMs - 2.0 * kEdgeMs) / (kClickRingMs + kBlankFadeMs);
// Anywhere else the audio's carrier moves by more than this part of itself
// from one sample to the next (the level is a low-pass of a few hertz, so
// only a change of what the carrier is taken from does), it glides there
// from where it was over a blank's fade instead: a jump in the carrier
// taken off would play as a click.
constexpr double kJumpShare = 0.01;

// The level keeps within what the envelope has shown up to kGuardLeadMs
// ahead of the audio: the range, over the last kGuardMs, of the envelope's
// means over blocks of kGuardBlockMs through a fast two-pole low-pass (their
// delay some 8 ms). A fade, a flutter or bass (whose half period fits in
// the range's span) lies inside that range, so the level follows them as
// before; a step that the watches do not tell from a fade reaches the
// level no earlier than the range sees it. A step they tell has its own
// rules, and the range stands aside until it has gone out.
constexpr double kGuardLeadMs = 9.0;
constexpr double kGuardMs = 100.0;
constexpr double kGuardBlockMs = 1.0;
constexpr double kGuardCorner = 30.0; // [Hz]
constexpr double kGuardDamping = 1.41421356;
// After a step's edge the guard's low-pass takes this long to settle on the
// new carrier, which the level has from the edge on: the range stands aside.
constexpr double kGuardSettleMs = 25.0;

// A step too small for the watches (which look at the crests) is found in
// the envelope's mean: the kLevelStepMs after a block's start against the
// kLevelStepMs before it differ by more than kLevelStepDb, while the two
// halves of either, and the half before those, keep within
// kLevelStepSpread of the mean of their side. Modulation of 100 Hz and up
// averages out of a half, so a carrier stepping under it is seen; bass, a
// flutter, a fade or a burst moves one half against the other (a smooth
// swing cannot jump between the sides and not within them), and is not.
// Bass that leaves about half a cycle over in a half (near 150 Hz) leaves
// what is over with turns of sign from half to half: down a fade it can
// even out two halves and step between them, but not three.
constexpr double kLevelStepMs = 20.0;
constexpr double kLevelStepDb = 2.5;
constexpr float kLevelStepSpread = 0.1f;
// Bass whose cycles do not fit a half whole, or a fade's slope, moves the
// halves' means by more than that spread on their own, and now and then
// evens them by chance. So a step must also stand out of how the mean moves
// by itself: over the kLevelStepSwingMs before its sides, the largest ratio
// between the means of any two sides next to each other, taken to the power
// kLevelStepSwingPower, is more than the step's own. Where the programme
// averages out of a side (a tone, speech), that ratio is about 1.
constexpr double kLevelStepSwingMs = 40.0;
constexpr int kLevelStepSwingPower = 2;
// Under deep bass no half is even (10 ms hold 0.6 of a cycle of 60 Hz,
// whose part over moves the half's mean by up to a tenth of the carrier at
// 50 %), so such a step is looked for in the envelope's mean with the bass
// taken out as well: the mean over kBassMeanMs[0] of its means over
// kBassMeanMs[1] (zeros at 50 and 58.8 Hz and their multiples, and all of
// 50-150 Hz at least 28 dB down: a bass at 60 % moves it by under 3 % of the
// carrier). A step there is a ramp as long as the two means together, so
// its sides lie that far apart: the kBassBeforeMs before the ramp and the
// half a level step's side after it (all the reading ahead leaves, the
// step known before its edge goes out), each even within kBassSpread of
// its mean (the bass gone, a carrier's mean is flat to that, and a fade's
// or a flutter's turning point keeps so only briefly), and the step larger
// than the square of the largest ratio between any two of these means as
// far apart over the kBassSwingMs before (a fade or a flutter swings the
// mean as far by itself). The edge is where the ramp crosses the middle of
// the sides, less half its length: the ramp is as symmetric about the edge
// as the means' weights are.
constexpr double kBassMeanMs[2] = {20.0, 17.0};
// (both means run from block to block, summed afresh every so many blocks,
// so what rounding leaves in the running sums does not build up)
constexpr int64_t kBassAfresh = 256;
constexpr double kBassBeforeMs = 20.0;
constexpr float kBassSpread = 0.05f;
constexpr double kBassSwingMs = 100.0;

enum class Watch : uint8_t { None, Rise, Fall };

// A run of a fall's watch under its threshold: its first sample, its
// length, its sum and that of its magnitudes.
struct Run {
    int64_t from = 0;
    uint32_t length = 0;
    double sum = 0.0, abs = 0.0;
};

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// The level: a four-pole Bessel low-pass, two sections of these natural
// frequencies (times 1 / (2 pi) over the reading ahead) and damping factors
// (1/Q). Its delay is the reading ahead up to past the corner, so the
// reading ahead makes it up for a fade or a flutter as for a steady
// carrier, and it falls steeply enough past it that bass leaves the gain
// alone. It is the audio's carrier too: what comes off the audio is what
// the gain is taken from, beside it to the sample.
constexpr double kLevelCorner[2] = {3.02331, 3.38936};
constexpr double kLevelDamping[2] = {1.91601, 1.24139};

typedef double Double2 __attribute__((vector_size(16)));

// A state-variable low-pass section's coefficients (or two sections',
// lane by lane).
template <typename T>
struct SectionOf {
    T a1 = T(), a2 = T(), a3 = T();
};
using Section = SectionOf<double>;

Section section(double corner, double rate, double damping)
{
    const double g = std::tan(M_PI * std::min(corner / rate, 0.25));
    Section s;
    s.a1 = 1.0 / (1.0 + g * (g + damping));
    s.a2 = g * s.a1;
    s.a3 = g * s.a2;
    return s;
}

// A low-pass of one or two sections, or the plain mean of what it has had
// while it starts.
struct Smooth {
    double ic[4] = {};
    double sum = 0.0;
    uint32_t count = 0;
    bool warm = true;
    double value = 0.0;
};

// The bounds the level keeps within over a block of outputs (from `from`
// on): the range for that block, and the range for the block before. Over
// the block they move from the latter to the former in a straight line (a
// range that moved a block at a time would step the carrier kept in it a
// thousand times a second: a buzz). A level within both ranges is within
// every bound between.
struct Bounds {
    float lowerWas = 0.0f, lower = 0.0f, upperWas = 0.0f, upper = 0.0f;
    float insideFrom = 0.0f, insideTo = 0.0f;
    float perBlock = 1.0f;
    int64_t from = 0;
};

// `level` within bounds b at output k (beside input k) of their block.
SOLKAT_INLINE_LANES float keptIn(const Bounds& b, float level, int64_t k)
{
    if (level >= b.insideFrom && level <= b.insideTo)
        return level;
    const float t = static_cast<float>(k - b.from + 1) * b.perBlock;
    return std::clamp(level, b.lowerWas + (b.lower - b.lowerWas) * t, b.upperWas + (b.upper - b.upperWas) * t);
}

// The guard's state: the fast low-pass, the block being filled, a ring of
// the ranges of whole blocks by block number, and the bounds last given.
struct Guard {
    Section f;
    double ic1 = 0.0, ic2 = 0.0;
    uint32_t blockLength = 1, blocks = 1, lag = 0; // lag: input index less the last index in range
    uint32_t settle = 0;
    uint32_t fill = 0;
    std::vector<float> fast;         // the low-pass of each block, by block number modulo their size
    std::vector<float> sums;         // the envelope's own, likewise
    std::vector<float> halves;       // the sums of the half a level step's side up to each block, likewise
    double sum = 0.0;                // the block being filled
    // The range takes each block this many blocks late, when a click among
    // its samples is known (a rise is watched no longer): a click's samples
    // count as its carrier, so no burst of static widens the range the
    // level keeps in. The number of its next block.
    uint32_t delayBlocks = 1;
    int64_t cleanBlock = 0;
    uint32_t window = 2;             // a level step's side [blocks]
    uint32_t swingBlocks = 0;        // how far back the mean's own swing is taken
    int64_t swingFrom = 0;           // and from which block at the earliest (a step's settled)
    float stepRatio = 1.0f;
    // the envelope's mean with the bass taken out, by block number modulo
    // their size; the running sums of the last mean1 blocks (by block number
    // modulo their size too) and of the last mean0 of those; the means'
    // lengths and the sides [blocks]
    std::vector<float> bassless;
    std::vector<double> bassInner;
    double bassOuter = 0.0, bassScale = 1.0; // (the outer sum times the scale is the mean)
    uint32_t mean0 = 1, mean1 = 1, bassBefore = 1, bassSwing = 0;
    // the bassless side after a step ends this many blocks after the ramp's
    // first block, and the swing before it begins this many before it; the
    // ratio the sides' last means pass where they hold a step
    int64_t bassEdgeBack = 0, bassReachBack = 0;
    float bassNear = 1.0f;
    // a level step found at the last block's end: whether up, the means
    // before and after, the first input after (exactly, where found with
    // the bass taken out; else within a block)
    bool found = false, foundRise = false, foundExact = false;
    float foundBefore = 0.0f, foundAfter = 0.0f;
    int64_t foundAt = 0;
    int64_t block = 0;               // number of the block being filled
    int64_t boundsUntil = std::numeric_limits<int64_t>::min(); // the input from which lower, upper are out of date
    float lower = 0.0f, upper = 0.0f; // the range for the block last worked out
    Bounds bounds;
    // the range's blocks as a sliding window: the blocks that may yet be its
    // least (and, apart, its greatest), oldest first, and the next to come in
    std::vector<int64_t> least, most;
    size_t leastHead = 0, leastCount = 0, mostHead = 0, mostCount = 0;
    int64_t next = 0;
};
}

struct solkat_carrier_s {
    uint32_t ahead = 1, fallWatch = 1, riseWatch = 1, riseTail = 1, riseLead = 0, edgeLength = 1, ringLength = 1,
             clickRing = 1;
    uint32_t blankHalf = 0, blankFade = 1;
    bool inPhase = false; // the input is an in-phase output, not an envelope
    Section level[2];
    Guard guard;
    float aPeak = 0.0f, aPeakStart = 0.0f, peakRelease = 0.0f, aRiseCrest = 0.0f;
    std::vector<float> env; // ring of ahead + 1 envelope samples, by the input's index

    bool prime = true;
    int64_t n = -1;    // index of the last input
    uint32_t pos = 0;  // its slot in the ring
    Smooth ahead_;   // the envelope smoothed up to the input: the level
    float here = 0.0f; // the audio's carrier at the output
    float peak = 0.0f; // the envelope's crests
    float riseCrest = 0.0f; // and as a rise is judged against them (kRiseCrestAttackMs)
    // the first samples of steps not yet out (a start is one at 0): a step
    // counts a whole watch after the last, and its edge goes out within the
    // reading ahead of its count, so the start and one per fall's watch in
    // the reading ahead are all there can be
    static constexpr int kEdges = 2 + static_cast<int>(kCarrierAheadMs / kConfirmMs);
    int64_t edges[kEdges] = {};
    int edgeCount = 0;
    int64_t ringEnd = 0;  // a step up's ringing ends before this sample
    int64_t fallEdge = 0; // a step down's edge
    int64_t riseEdge = 0; // a step up's
    int64_t guardFrom = 0; // the guard keeps the level from this output on
    int64_t blankEnd = 0;  // the blanked stretches gone out end before this output
    // A rise's blank: from when its watch starts it runs from riseBlankFrom
    // on (up to the output while the watch runs), so the fade before it
    // starts in time however narrow the channel; once the watch ends it ends
    // at riseBlankTo, where the click's or the step's own blank takes over
    // (or it is dropped, none of its fade having gone out)
    int64_t riseBlankFrom = 0, riseBlankTo = 0;
    // the audio's carrier glides from glideFrom to here over a blank's fade
    // from output glideAt on
    double glideFrom = 0.0;
    int64_t glideAt = 0;
    // the carrier taken off output gaveAt's audio
    double gave = 0.0;
    int64_t gaveAt = 0;
    // a click goes on, held out of the level and the crests, up to this
    // input, while the envelope's mean over a millisecond stays past the
    // threshold that found it
    int64_t clickHold = 0;
    float clickOver = 0.0f;
    // the envelope's magnitudes summed over the millisecond up to input
    // burstAt, moved on a sample at a time while a burst is held and summed
    // afresh every millisecond, and the largest total since (which bounds
    // how far the rounding has taken it from the sum afresh)
    double burstSum = 0.0, burstTop = 0.0;
    int64_t burstAt = 0;
    uint32_t burstSteps = 0;
    // gaps not yet out: [from, to) plays at its own mean
    struct Gap {
        int64_t from, to;
        float mean;
        bool click; // blanked, and the carrier as it stands does not take it; `mean` is the carrier then
    };
    // Pending gaps are disjoint, none empty, and all lie in the reading
    // ahead (each takes samples not yet out and goes once its end is out),
    // so a ring of `ahead` never overflows, whatever comes in.
    std::vector<Gap> gaps;
    size_t gapHead = 0, gapCount = 0;
    const Gap& gap(size_t k) const { return gaps[(gapHead + k) % gaps.size()]; }
    void pushGap(const Gap& g) { gaps[(gapHead + gapCount++) % gaps.size()] = g; }
    void popGap()
    {
        gapHead = (gapHead + 1) % gaps.size();
        --gapCount;
    }
    Watch watch = Watch::None;
    float threshold = 0.0f, from = 0.0f;
    int64_t watchStart = 0;
    uint32_t age = 0, held = 0, tailHeld = 0;
    double watchSum = 0.0, tailSum = 0.0;
    // the channel's coherence over a span of inputs, given for this call
    // (NULL: all coherent), and where the rises taken for static since the
    // last step began
    const CarrierCoherence* coherence = nullptr;
    int64_t staticSince = kNever;
    uint32_t longestBurst = 1;
    // a fall's run under its threshold from the watch's start: its length,
    // its sum and that of its magnitudes; the level before it
    uint32_t run = 0;
    double runSum = 0.0, runAbs = 0.0;
    Smooth before;
    float peakBefore = 0.0f, riseCrestBefore = 0.0f;
    // beside an in-phase input, the channel's envelope: this call's (its
    // first sample input besideFrom's), and the last fallWatch of it before
    // that (a ring by the input's index); given without a break from input
    // besideSince on
    const float* beside = nullptr;
    int64_t besideFrom = 0, besideSince = kNever;
    std::vector<float> tail;
};

solkat_carrier solkat_carrier_create(double rate, bool inPhase, double halfWidth)
{
    if (!(rate > 0.0) || !std::isfinite(rate))
        return nullptr;
    auto* q = new solkat_carrier_s;
    q->inPhase = inPhase;
    q->ahead = std::max<uint32_t>(2, static_cast<uint32_t>(std::lround(kCarrierAheadMs * rate / 1000.0)));
    auto samples = [&](double ms) { return static_cast<uint32_t>(std::lround(ms * rate / 1000.0)); };
    q->fallWatch = std::clamp<uint32_t>(samples(kConfirmMs), 1, q->ahead - 1);
    q->riseWatch = std::clamp<uint32_t>(samples(kRiseConfirmMs), 1, q->ahead - 1);
    q->longestBurst = std::max<uint32_t>(1, samples(kLongestBurstMs));
    q->riseTail = std::clamp<uint32_t>(samples(kRiseTailMs), 1, q->riseWatch);
    q->riseLead = samples(kRiseLeadMs);
    q->ringLength = std::max<uint32_t>(1, static_cast<uint32_t>(std::lround(kRingMs * rate / 1000.0)));
    // no width (0 or less) is timed as kCarrierClickWidthHz, one narrower
    // than kMostNarrower allows as the narrowest it does
    const double width = halfWidth > 0.0 ? halfWidth : kCarrierClickWidthHz;
    const double narrower = std::clamp(kCarrierClickWidthHz / width, 1.0, kMostNarrower);
    q->clickRing = std::max<uint32_t>(1, samples(kClickRingMs * narrower));
    q->blankHalf = samples(kBlankHalfMs * narrower);
    q->blankFade = std::max<uint32_t>(1, samples(kBlankFadeMs * narrower));
    q->edgeLength = std::clamp<uint32_t>(static_cast<uint32_t>(std::lround(kEdgeMs * rate / 1000.0)), 1, q->ahead);
    for (int k = 0; k < 2; ++k)
        q->level[k] = section(kLevelCorner[k] / (2.0 * M_PI * q->ahead / rate), rate, kLevelDamping[k]);
    q->aPeak = static_cast<float>(1.0 - std::exp(-1000.0 / (kPeakAttackMs * narrower * rate)));
    q->aPeakStart = static_cast<float>(1.0 - std::exp(-1000.0 / (kPeakAttackMs * rate)));
    q->peakRelease = static_cast<float>(std::exp(-1000.0 / (kPeakReleaseMs * rate)));
    q->aRiseCrest = static_cast<float>(1.0 - std::exp(-1000.0 / (kRiseCrestAttackMs * narrower * rate)));
    q->env.assign(q->ahead + 1, 0.0f);
    Guard& g = q->guard;
    g.blockLength = std::max<uint32_t>(1, samples(kGuardBlockMs));
    g.f = section(kGuardCorner, rate / g.blockLength, kGuardDamping);
    g.blocks = std::max<uint32_t>(1, samples(kGuardMs) / g.blockLength);
    g.lag = q->ahead - std::min(q->ahead, samples(kGuardLeadMs));
    g.settle = samples(kGuardSettleMs);
    // no more than the lag: the range's blocks are whole when it is asked
    g.delayBlocks = std::max<uint32_t>(1, std::min((q->riseWatch + g.blockLength - 1) / g.blockLength, g.lag / g.blockLength));
    g.window = std::max<uint32_t>(2, samples(kLevelStepMs) / g.blockLength) & ~1u;
    g.swingBlocks = samples(kLevelStepSwingMs) / g.blockLength;
    g.mean0 = std::max<uint32_t>(1, samples(kBassMeanMs[0]) / g.blockLength);
    g.mean1 = std::max<uint32_t>(1, samples(kBassMeanMs[1]) / g.blockLength);
    g.bassScale = 1.0 / static_cast<double>(g.mean0 * g.mean1 * g.blockLength);
    g.bassBefore = std::max<uint32_t>(1, samples(kBassBeforeMs) / g.blockLength);
    g.bassSwing = samples(kBassSwingMs) / g.blockLength;
    // from the range's first block (or the first a level step's swing
    // takes, or the bassless mean's) to the one being filled, and round to
    // a power of two, so a block's slot is its number's low bits
    const size_t span = g.mean0 + g.mean1 - 1, bassReach = g.window + 3 * span + g.bassBefore + g.bassSwing;
    size_t ring = 1;
    while (ring < std::max<size_t>({g.blocks, 3 * g.window + g.swingBlocks, bassReach}) + g.lag / g.blockLength + 2)
        ring *= 2;
    g.fast.resize(ring);
    size_t window = 1;
    while (window < g.blocks + 1)
        window *= 2;
    g.least.resize(window);
    g.most.resize(window);
    g.sums.resize(ring);
    g.halves.resize(ring);
    g.bassless.resize(ring);
    g.bassInner.resize(ring);
    g.stepRatio = static_cast<float>(std::pow(10.0, kLevelStepDb / 20.0));
    {
        const int64_t span = g.mean0 + g.mean1 - 1, after = g.window / 2;
        g.bassEdgeBack = after + span - 2;
        // (from the ramp's first block back to the first block the swing's
        // first mean covers)
        g.bassReachBack = g.bassBefore + (span + after - 1) + g.bassSwing + span;
        g.bassNear = g.stepRatio * (1.0f - kBassSpread) / (1.0f + kBassSpread);
    }
    q->gaps.resize(q->ahead);
    if (inPhase)
        q->tail.assign(q->fallWatch, 0.0f);
    return q;
}

void solkat_carrier_destroy(solkat_carrier q)
{
    delete q;
}

void solkat_carrier_reset(solkat_carrier q)
{
    if (q)
        q->prime = true;
}

size_t solkat_carrier_delay(solkat_carrier q)
{
    return q ? q->ahead : 0;
}

namespace {

size_t guardSlot(const Guard& g, int64_t block)
{
    return static_cast<size_t>(block) & (g.fast.size() - 1);
}

float blocksSum(const Guard& g, int64_t from, int64_t count);

// Before the first sample its level stands, as the delay gives it out.
void startGuard(Guard& g, float in)
{
    g.ic1 = 0.0;
    g.ic2 = in;
    g.fill = 0;
    g.block = 0;
    g.cleanBlock = 0;
    std::fill(g.fast.begin(), g.fast.end(), in);
    std::fill(g.sums.begin(), g.sums.end(), in * static_cast<float>(g.blockLength));
    std::fill(g.halves.begin(), g.halves.end(), blocksSum(g, 0, g.window / 2));
    std::fill(g.bassless.begin(), g.bassless.end(), in);
    g.sum = 0.0;
    g.found = false;
    g.swingFrom = 0;
    g.boundsUntil = std::numeric_limits<int64_t>::min();
    g.leastCount = g.mostCount = 0;
    g.next = std::numeric_limits<int64_t>::min();
}

void startAt(solkat_carrier q, float in)
{
    startGuard(q->guard, in);
    q->prime = false;
    std::fill(q->env.begin(), q->env.end(), in);
    q->n = -1;
    q->pos = q->ahead;
    q->ahead_ = Smooth{};
    q->here = q->ahead_.value = in;
    q->peak = q->riseCrest = std::max(in, 0.0f);
    q->edges[0] = 0;
    q->edgeCount = 1;
    q->ringEnd = q->fallEdge = q->riseEdge = q->guardFrom = 0;
    q->blankEnd = q->glideAt = q->gaveAt = std::numeric_limits<int32_t>::min(); // long before the first output
    q->riseBlankFrom = q->riseBlankTo = std::numeric_limits<int32_t>::min();
    q->clickHold = 0;
    q->staticSince = kNever;
    q->burstAt = std::numeric_limits<int64_t>::min();
    q->gapHead = q->gapCount = 0;
    q->watch = Watch::None;
}

// The crests' attack: the fast pace while the level starts.
float crestAttack(const solkat_carrier_s& c)
{
    return c.ahead_.warm ? c.aPeakStart : c.aPeak;
}

// The attack of the crests a rise is judged against: as the crests' while
// the level starts, kRiseCrestAttackMs after.
float riseCrestAttack(const solkat_carrier_s& c)
{
    return c.ahead_.warm ? c.aPeakStart : c.aRiseCrest;
}

// The envelope's crests after sample `in`: a fast attack, a slow release.
SOLKAT_INLINE_LANES float crestAfter(float peak, float in, float attack, float release)
{
    return in > peak ? peak + attack * (in - peak) : peak * release;
}

// Both crests, the envelope's and those a rise is judged against, after
// sample `in`.
void takeCrests(solkat_carrier_s& c, float in)
{
    c.peak = crestAfter(c.peak, in, crestAttack(c), c.peakRelease);
    c.riseCrest = crestAfter(c.riseCrest, in, riseCrestAttack(c), c.peakRelease);
}

// The envelope's sample m, for m within the reading ahead of the output
// (the ring holds the last ahead + 1; before the first input, the ring's
// start holds that input). Any other m still reads a sample of the ring.
float envAt(const solkat_carrier_s& c, int64_t m)
{
    const auto length = static_cast<int64_t>(c.ahead + 1);
    const int64_t k = m % length;
    return c.env[static_cast<size_t>(k < 0 ? k + length : k)];
}

// The output beside the input last taken in.
int64_t outputNow(const solkat_carrier_s& c)
{
    return c.n - static_cast<int64_t>(c.ahead);
}

// One step of a low-pass section (or of two, lane by lane) once it has
// started.
template <typename T>
SOLKAT_INLINE_LANES T lowPass(const SectionOf<T>& f, T& ic1, T& ic2, std::type_identity_t<T> in)
{
    const T v3 = in - ic2;
    const T v1 = f.a1 * ic1 + f.a2 * v3;
    const T v2 = ic2 + f.a2 * ic1 + f.a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    return v2;
}

// The envelope's sum over `count` blocks from block `from`.
float blocksSum(const Guard& g, int64_t from, int64_t count)
{
    float sum = 0.0f;
    for (int64_t j = from; j < from + count; ++j)
        sum += g.sums[guardSlot(g, j)];
    return sum;
}

// What a step must pass for the mean's own largest swing `most`.
float swingPower(float most)
{
    float power = 1.0f;
    for (int i = 0; i < kLevelStepSwingPower; ++i)
        power *= most;
    return power;
}

// How far the envelope's mean moves by itself before block `end`: the
// largest ratio between two sides next to each other ending there or up
// to kLevelStepSwingMs before, to the power kLevelStepSwingPower. Taken
// only where a step's sides already differ enough (kept out of line, so
// that the per-sample path is laid out as without it).
[[gnu::noinline, gnu::cold]] float swing(const Guard& g, int64_t end)
{
    const int64_t w = g.window;
    float most = 1.0f;
    for (int64_t j = std::max(end - 2 * w - g.swingBlocks, g.swingFrom); j <= end - 2 * w; ++j) {
        const float s0 = blocksSum(g, j, w), s1 = blocksSum(g, j + w, w);
        if (s0 > 0.0f && s1 > 0.0f)
            most = std::max(most, s1 > s0 ? s1 / s0 : s0 / s1);
    }
    return swingPower(most);
}

// Whether the blocks before and after block k's end hold a level step.
void findLevelStep(Guard& g, int64_t k)
{
    const int64_t w = g.window, h = w / 2;
    // (the mean over the half up to block b)
    auto mean = [&](int64_t b) { return g.halves[guardSlot(g, b)] / static_cast<float>(h * g.blockLength); };
    const float b0 = mean(k - 2 * w), b1 = mean(k - 2 * w + h), b2 = mean(k - w), a1 = mean(k - w + h), a2 = mean(k);
    const float before = 0.5f * (b1 + b2), after = 0.5f * (a1 + a2);
    const bool even = std::fabs(b1 - b2) <= kLevelStepSpread * before && std::fabs(b0 - b1) <= kLevelStepSpread * before
                      && std::fabs(a1 - a2) <= kLevelStepSpread * after;
    if (!(before > 0.0f && after > 0.0f) || !even)
        return;
    const float ratio = after > before ? after / before : before / after;
    if (ratio >= g.stepRatio && ratio >= swing(g, k + 1 - w)) {
        g.found = true;
        g.foundExact = false;
        g.foundRise = after > before;
        g.foundBefore = before;
        g.foundAfter = after;
        g.foundAt = (k + 1 - w) * static_cast<int64_t>(g.blockLength);
    }
}

// The bassless mean at block s.
float basslessAt(const Guard& g, int64_t s)
{
    return g.bassless[guardSlot(g, s)];
}

// Whether the bassless means up to block k hold a step, its ramp's first
// block the one after the side before it and its last the one before the
// side after (kept out of line: it runs only where bassMayStep lets it).
[[gnu::noinline]] void findBassStep(Guard& g, int64_t k)
{
    const auto span = static_cast<int64_t>(g.mean0 + g.mean1 - 1);
    const int64_t after = g.window / 2, edge = k - g.bassEdgeBack; // the ramp's first block
    const int64_t apart = span + after - 1; // from the side before's last block to the side after's
    const int64_t swingFrom = edge - g.bassBefore - apart - g.bassSwing;
    auto evenOver = [&](int64_t last, int64_t len, float& mean) {
        float lo = basslessAt(g, last), hi = lo, sum = 0.0f;
        for (int64_t s = last - len + 1; s <= last; ++s) {
            const float v = basslessAt(g, s);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
        }
        mean = sum / static_cast<float>(len);
        return mean > 0.0f && hi - lo <= kBassSpread * mean;
    };
    float meanBefore = 0.0f, meanAfter = 0.0f;
    if (!evenOver(edge - 1, g.bassBefore, meanBefore) || !evenOver(k, after, meanAfter))
        return;
    const float ratio = meanAfter > meanBefore ? meanAfter / meanBefore : meanBefore / meanAfter;
    if (ratio < g.stepRatio)
        return;
    float most = 1.0f;
    for (int64_t s = swingFrom; s < edge - 1 - apart; ++s) {
        const float s0 = basslessAt(g, s), s1 = basslessAt(g, s + apart);
        if (s0 > 0.0f && s1 > 0.0f)
            most = std::max(most, s1 > s0 ? s1 / s0 : s0 / s1);
    }
    if (ratio < swingPower(most))
        return;
    const float mid = 0.5f * (meanBefore + meanAfter);
    double cross = static_cast<double>(edge + span / 2);
    for (int64_t s = edge - 1; s < k - after + 1; ++s) {
        const float v0 = basslessAt(g, s), v1 = basslessAt(g, s + 1);
        if ((v0 - mid) * (v1 - mid) <= 0.0f && v0 != v1) {
            cross = static_cast<double>(s) + static_cast<double>((mid - v0) / (v1 - v0));
            break;
        }
    }
    // (mean s covers the blocks from s - span + 1 to s, whose middle is
    // half a block past s less half the span)
    g.found = true;
    g.foundExact = true;
    g.foundRise = meanAfter > meanBefore;
    g.foundBefore = meanBefore;
    g.foundAfter = meanAfter;
    g.foundAt = std::llround((cross - 0.5 * static_cast<double>(span - 1) + 0.5) * g.blockLength);
}

// Whether the bassless means up to block k may hold a step: the means the
// swing before it takes are of blocks since the last step settled, and the
// sides' last means lie far enough apart (each side's means lie within
// kBassSpread of its mean).
SOLKAT_INLINE_LANES bool bassMayStep(const Guard& g, int64_t k)
{
    const int64_t edge = k - g.bassEdgeBack;
    if (edge - g.bassReachBack < g.swingFrom)
        return false;
    const float last0 = basslessAt(g, edge - 1), last1 = basslessAt(g, k);
    return last0 > 0.0f && last1 > 0.0f && (last1 >= g.bassNear * last0 || last0 >= g.bassNear * last1);
}

// The sum of the mean1 blocks up to block b, afresh.
double innerSum(const Guard& g, int64_t b)
{
    double sum = 0.0;
    for (int64_t j = b - g.mean1 + 1; j <= b; ++j)
        sum += g.sums[guardSlot(g, j)];
    return sum;
}

// The bassless mean at block k, its sum summed afresh every kBassAfresh
// blocks and run on from the block before otherwise.
void bassMeanAt(Guard& g, int64_t k)
{
    const int64_t m0 = g.mean0, m1 = g.mean1;
    if ((k & (kBassAfresh - 1)) == 0) {
        g.bassOuter = 0.0;
        for (int64_t j = k - m0 + 1; j <= k; ++j) {
            g.bassInner[guardSlot(g, j)] = innerSum(g, j);
            g.bassOuter += g.bassInner[guardSlot(g, j)];
        }
    } else {
        const double inner = g.bassInner[guardSlot(g, k - 1)] + g.sums[guardSlot(g, k)] - g.sums[guardSlot(g, k - m1)];
        g.bassOuter = g.bassOuter + inner - g.bassInner[guardSlot(g, k - m0)];
        g.bassInner[guardSlot(g, k)] = inner;
    }
    g.bassless[guardSlot(g, k)] = static_cast<float>(g.bassOuter * g.bassScale);
}

// A block's envelope sum, and a level step looked for at its end.
void guardBlockEnd(Guard& g, double sum)
{
    const int64_t k = g.block++;
    g.sums[guardSlot(g, k)] = static_cast<float>(sum);
    g.halves[guardSlot(g, k)] = blocksSum(g, k - g.window / 2 + 1, g.window / 2);
    bassMeanAt(g, k);
    findLevelStep(g, k);
    if (!g.found && bassMayStep(g, k))
        findBassStep(g, k);
}

// The range's next block, of envelope sum `sum` (its clicks' samples as
// their carrier): its mean through the guard's low-pass.
void guardCleanEnd(Guard& g, double sum)
{
    g.fast[guardSlot(g, g.cleanBlock++)] = static_cast<float>(lowPass(g.f, g.ic1, g.ic2, sum / g.blockLength));
}

// Whether the range's next block is due at the end of the block just
// filled (the blocks before the first stand at the first sample's level).
bool guardCleanDue(const Guard& g)
{
    return g.block > static_cast<int64_t>(g.delayBlocks) && g.cleanBlock < g.block - g.delayBlocks;
}

// `v` into a block of `length` being filled (its sum and count so far): at
// the block's end, `end` takes its sum.
template <typename End>
SOLKAT_INLINE_LANES void takeInto(double& sum, uint32_t& fill, uint32_t length, float v, End end)
{
    sum += v;
    if (++fill == length) {
        end(sum);
        sum = 0.0;
        fill = 0;
    }
}

// Input `in` into the guard's block.
SOLKAT_INLINE_LANES void guardTake(Guard& g, float in)
{
    takeInto(g.sum, g.fill, g.blockLength, in, [&](double sum) { guardBlockEnd(g, sum); });
}

// The range for block b: that of the fast low-pass over the guard's blocks
// before it.
void rangeTo(Guard& g, int64_t b)
{
    const int64_t first = b - g.blocks;
    const size_t mask = g.least.size() - 1;
    if (g.next < first) {
        g.leastCount = g.mostCount = 0;
        g.next = first;
    }
    // what has left the window goes first, so the rest and what comes in
    // fit the window's room
    while (g.leastCount > 0 && g.least[g.leastHead] < first) {
        g.leastHead = (g.leastHead + 1) & mask;
        --g.leastCount;
    }
    while (g.mostCount > 0 && g.most[g.mostHead] < first) {
        g.mostHead = (g.mostHead + 1) & mask;
        --g.mostCount;
    }
    for (; g.next < b; ++g.next) {
        const float v = g.fast[guardSlot(g, g.next)];
        while (g.leastCount > 0 && g.fast[guardSlot(g, g.least[(g.leastHead + g.leastCount - 1) & mask])] >= v)
            --g.leastCount;
        g.least[(g.leastHead + g.leastCount++) & mask] = g.next;
        while (g.mostCount > 0 && g.fast[guardSlot(g, g.most[(g.mostHead + g.mostCount - 1) & mask])] <= v)
            --g.mostCount;
        g.most[(g.mostHead + g.mostCount++) & mask] = g.next;
    }
    g.lower = g.fast[guardSlot(g, g.least[g.leastHead])];
    g.upper = g.fast[guardSlot(g, g.most[g.mostHead])];
}

// The guard's range for the outputs beside the block of inputs that holds
// input k less the lag: the whole blocks before that one (long since
// filled), and those before the block before it.
void guardBounds(Guard& g, int64_t k)
{
    const int64_t last = k - g.lag, bl = g.blockLength;
    const int64_t b = last >= 0 ? last / bl : -((-last + bl - 1) / bl);
    const int64_t until = (b + 1) * bl + g.lag;
    if (g.boundsUntil != until - bl)
        rangeTo(g, b - 1);
    const float lowerWas = g.lower, upperWas = g.upper;
    rangeTo(g, b);
    g.bounds = Bounds{lowerWas, g.lower, upperWas, g.upper, std::max(lowerWas, g.lower), std::min(upperWas, g.upper),
                      1.0f / static_cast<float>(bl), until - bl};
    g.boundsUntil = until;
}

// The level of the output beside input k, kept within the guard's range.
SOLKAT_INLINE_LANES float guarded(Guard& g, int64_t k, float level)
{
    if (k >= g.boundsUntil)
        guardBounds(g, k);
    return keptIn(g.bounds, level, k);
}

inline double levelPass(const Section (&f)[2], double (&ic)[4], float in)
{
    return lowPass(f[1], ic[2], ic[3], lowPass(f[0], ic[0], ic[1], in));
}

// Settled at its value: every section's output at it.
void settle(Smooth& s)
{
    s.warm = false;
    s.ic[0] = s.ic[2] = 0.0;
    s.ic[1] = s.ic[3] = s.value;
}

// The mean until `length` samples (the low-pass's delay) have come in,
// then the low-pass from there, settled at it.
bool warmUp(uint32_t length, Smooth& s, float in)
{
    if (!s.warm)
        return false;
    s.sum += in;
    s.value = s.sum / ++s.count;
    if (s.count >= length)
        settle(s);
    return true;
}

void smoothLevel(const solkat_carrier_s& c, Smooth& s, float in)
{
    if (!warmUp(c.ahead, s, in))
        s.value = levelPass(c.level, s.ic, in);
}

// A step: the carrier starts again from its edge, where the envelope
// crosses the middle between the carrier before and the one after for good
// (the watch may start on the channel filter's ringing before a rise, or
// under way down a fall). The level starts again at once from the mean
// since the edge; the audio takes it when the edge goes out.
// The first sample a new step's edge may take: not yet out, past the last.
int64_t firstEdge(const solkat_carrier_s& c)
{
    const int64_t last = c.edgeCount > 0 ? c.edges[c.edgeCount - 1] : -1;
    return std::max<int64_t>({c.n - c.ahead + 1, last + 1, 0});
}

void startStep(solkat_carrier_s& c, int64_t e, bool rise, float under);
double meanBetween(const solkat_carrier_s& c, int64_t from, int64_t to);
void keepRiseBlank(solkat_carrier_s& c, int64_t to);

// The channel's coherence over inputs [from, the last taken in].
float coherenceSince(const solkat_carrier_s& c, int64_t from)
{
    return c.coherence && c.coherence->over ? c.coherence->over(c.coherence->context, from, c.n) : 1.0f;
}

// Whether a rise that would count as a step (a rise watched to its end, or
// a small step in the mean found here) is static: the channel incoherent
// over it, `share` of its power keeping its phase; or, in static already
// taken for it and held as a click since, as long as a burst lasts (one
// burst, one verdict: static near the threshold would otherwise turn into
// a step halfway through and back).
bool takenForStatic(solkat_carrier_s& c, float share, int64_t since)
{
    // (static held gone, but for a rise watched since it went on)
    if (c.watch != Watch::Rise && c.n >= c.clickHold)
        c.staticSince = kNever;
    if (c.staticSince != kNever)
        return c.n - c.staticSince <= c.longestBurst;
    if (share >= kCoherentShare)
        return false;
    c.staticSince = since;
    return true;
}

bool takenForStatic(solkat_carrier_s& c)
{
    return takenForStatic(c, coherenceSince(c, c.watchStart), c.watchStart);
}

void confirm(solkat_carrier_s& c)
{
    c.staticSince = kNever;
    const bool rise = c.watch == Watch::Rise;
    const float mid = 0.5f * (c.from + static_cast<float>(c.watchSum / c.age));
    auto past = [&](int64_t m) { return rise ? envAt(c, m) > mid : envAt(c, m) < mid; };
    const int64_t first = firstEdge(c);
    int64_t e = c.watchStart;
    while (e > first && past(e - 1))
        --e;
    while (e < c.n && !past(e))
        ++e;
    startStep(c, e, rise, rise ? kAnyCrest : c.threshold);
    if (rise)
        keepRiseBlank(c, e - static_cast<int64_t>(c.blankHalf));
    // the audio's carrier until a fall's edge, no other before it, is the
    // level from before the fall, which the level since took in
    if (!rise && c.edgeCount == 1)
        c.here = static_cast<float>(c.before.value);
    c.watch = Watch::None;
}

// A step from edge e: the level starts again there, the crests too, from
// the samples under `under` (after a fall, from past the edge's millisecond:
// the envelope falls through the channel filter there, and crests taken from
// its way down would stand at about half the carrier before, which the
// carrier coming back at its old level would then hardly pass; and from what
// keeps under the fall's threshold: a carrier back before the watch ended,
// after a dropout nearly as long, is then watched as the rise it is, not
// taken for the crests of the carrier after the fall).
void startStep(solkat_carrier_s& c, int64_t e, bool rise, float under)
{
    c.staticSince = kNever;
    if (c.edgeCount == solkat_carrier_s::kEdges)
        --c.edgeCount;
    c.edges[c.edgeCount++] = e;
    c.guardFrom = e + c.guard.settle;
    c.guard.swingFrom = (c.guardFrom + c.guard.blockLength - 1) / c.guard.blockLength;
    if (rise) {
        c.riseEdge = e;
        c.ringEnd = e + c.ringLength;
    } else {
        c.fallEdge = e;
    }
    c.ahead_ = Smooth{};
    const int64_t crestFrom = rise ? e : std::min(e + static_cast<int64_t>(c.edgeLength), c.n);
    float all = 0.0f, past = 0.0f;
    for (int64_t m = e; m <= c.n; ++m) {
        const float v = envAt(c, m);
        smoothLevel(c, c.ahead_, v);
        if (v >= under)
            continue;
        all = std::max(all, v);
        if (m >= crestFrom)
            past = std::max(past, v);
    }
    c.peak = c.riseCrest = past > 0.0f ? past : all; // (digital silence has no crests of its own)
}

// A level step found at the last block's end (when nothing else is under
// way): its edge is where the envelope's mean over a block about it passes
// the middle of the means on either side, within a block of where it was
// found (or, found with the bass taken out, where it was found: under bass
// a block's mean passes the middle anywhere).
bool takeLevelStep(solkat_carrier_s& c)
{
    Guard& g = c.guard;
    g.found = false;
    if (c.watch != Watch::None || c.edgeCount > 0 || c.gapCount > 0 || c.ahead_.warm)
        return false;
    const auto bl = static_cast<int64_t>(g.blockLength);
    const float mid = 0.5f * (g.foundBefore + g.foundAfter);
    const int64_t first = std::max(firstEdge(c), g.foundAt - bl), to = std::min(c.n - bl / 2, g.foundAt + bl);
    if (first - bl / 2 <= outputNow(c))
        return false;
    if (g.foundRise && takenForStatic(c, coherenceSince(c, first), first))
        return false;
    int64_t e = first;
    if (g.foundExact)
        e = std::max(first, g.foundAt);
    for (; !g.foundExact && e < to; ++e) {
        double sum = 0.0;
        for (int64_t m = e - bl / 2; m < e - bl / 2 + bl; ++m)
            sum += envAt(c, m);
        const auto mean = static_cast<float>(sum / static_cast<double>(bl));
        if (g.foundRise ? mean > mid : mean < mid)
            break;
    }
    // The audio's carrier up to an edge within the reading ahead of the
    // last: the level it was taken from since that edge went out is the
    // mean since it, which took in what lies past this one; it is the
    // envelope's mean over what is left between the two instead, past the
    // last one's ringing.
    const int64_t m = outputNow(c), last = std::max(c.riseEdge, c.fallEdge);
    const int64_t from = std::max(m + 1, last + static_cast<int64_t>(c.ringLength));
    if (e < last + static_cast<int64_t>(c.ahead) && from < e)
        c.here = static_cast<float>(meanBetween(c, from, e));
    startStep(c, e, g.foundRise, kAnyCrest);
    return true;
}

// The envelope beside an in-phase input over the fall's watch before the
// last input: its mean, or the largest float where no envelope was given
// for all of it (the level then stands alone).
float besideMean(const solkat_carrier_s& c)
{
    const int64_t from = c.n - static_cast<int64_t>(c.fallWatch);
    if (!c.beside || from < c.besideSince)
        return std::numeric_limits<float>::max();
    double sum = 0.0;
    const int64_t split = std::min(c.n, c.besideFrom);
    size_t slot = static_cast<size_t>(from) % c.tail.size();
    for (int64_t k = from; k < split; ++k) {
        sum += c.tail[slot];
        slot = slot + 1 == c.tail.size() ? 0 : slot + 1;
    }
    for (int64_t k = std::max(from, c.besideFrom); k < c.n; ++k)
        sum += c.beside[k - c.besideFrom];
    return static_cast<float>(sum / static_cast<double>(c.fallWatch));
}

// The carrier a fall comes down from: the level, or the envelope's mean
// over the fall's watch before it where that is lower. The level is the
// envelope smoothed up to the input, so it stands for the carrier its delay
// (kCarrierAheadMs) back: down a fast fade that lies several dB above the
// carrier the fall starts from, and the fade itself would count as a step.
// Within the level's delay and a watch of a step's edge the level is the
// carrier that step set (it started again there), and a fall from it (one
// a rise's watch hid, say) is a fall from that.
// An in-phase output's mean is no measure of its carrier in a selective
// fade (its sidebands' part of it turns with the paths): there the channel's
// envelope beside it stands in, which a flat fade takes down with the
// carrier and a selective one keeps up with the sidebands (never a fall
// the level alone would not count), or, where none was given, the level
// alone. Taken only where a fall starts (kept out of line, so that the
// per-sample path is laid out as without it).
[[gnu::noinline, gnu::cold]] float carrierBeforeFall(const solkat_carrier_s& c)
{
    const auto level = static_cast<float>(c.ahead_.value);
    const Guard& g = c.guard;
    if (c.n < std::max(c.fallEdge, c.riseEdge) + static_cast<int64_t>(c.ahead + c.fallWatch))
        return level;
    if (c.inPhase)
        return std::min(level, besideMean(c));
    const int64_t blocks = std::max<int64_t>(1, c.fallWatch / g.blockLength);
    double sum = 0.0;
    for (int64_t k = g.block - blocks; k < g.block; ++k)
        sum += g.sums[guardSlot(g, k)];
    return std::min(level, static_cast<float>(sum / static_cast<double>(blocks * g.blockLength)));
}

// The first sample a new gap or click may take: not yet out, past the last
// step's edge and past the gaps still to go out.
int64_t firstFree(const solkat_carrier_s& c)
{
    const int64_t last = c.edgeCount > 0 ? c.edges[c.edgeCount - 1] : -1;
    const int64_t gap = c.gapCount > 0 ? c.gap(c.gapCount - 1).to : 0;
    return std::max<int64_t>({c.n - c.ahead + 1, last, gap, 0});
}

// The first sample of a click about the rise watched, of those from `first`
// on: noise through a click crosses the carrier now and then, so a sample
// within a millisecond before one further from the carrier than the carrier
// is from 0 still belongs to it.
int64_t clickStart(const solkat_carrier_s& c, int64_t first)
{
    const auto carrier = static_cast<float>(c.before.value);
    int64_t from = std::max(c.watchStart, first);
    for (int64_t m = from - 1; m >= first && m >= from - static_cast<int64_t>(c.edgeLength); --m)
        if (std::fabs(envAt(c, m) - carrier) > carrier)
            from = m;
    return from;
}

void startWatch(solkat_carrier_s& c, Watch w, float threshold, float from)
{
    c.watch = w;
    c.from = from;
    c.threshold = threshold;
    c.watchStart = c.n;
    c.age = c.held = c.tailHeld = c.run = 0;
    c.watchSum = c.runSum = c.runAbs = c.tailSum = 0.0;
    c.before = c.ahead_;
    c.peakBefore = c.peak;
    c.riseCrestBefore = c.riseCrest;
    if (w == Watch::Rise) {
        // a rise's blank still to go out runs on into this one's: the fade
        // into it has begun, and nothing between plays
        const int64_t out = outputNow(c);
        if (c.riseBlankTo <= out || c.riseBlankTo <= c.riseBlankFrom) {
            // where a click would begin, and the ringing before it, if the
            // fade into that has not yet begun to go out; otherwise a
            // millisecond and the ringing before the first sample
            const int64_t first = firstFree(c), ring = c.clickRing, fade = c.blankFade;
            const int64_t start = c.before.value > 0.0 ? clickStart(c, first) - ring : first;
            c.riseBlankFrom = start - fade > out ? start : std::max(first, c.n - c.edgeLength - ring);
        }
    }
}

// A rise's watch has ended: its blank, if any of the fade into it has gone
// out, ends at `to`, where the blank of what the rise turned out to be
// begins; otherwise it goes (that blank's own fade starts in time).
void keepRiseBlank(solkat_carrier_s& c, int64_t to)
{
    const int64_t out = outputNow(c);
    c.riseBlankTo = out >= c.riseBlankFrom - static_cast<int64_t>(c.blankFade) ? std::max(c.riseBlankFrom, to)
                                                                               : c.riseBlankFrom;
}

// The envelope's magnitudes summed over the millisecond up to the last
// input, oldest first.
double lastEdgeSum(const solkat_carrier_s& c)
{
    double sum = 0.0;
    for (int64_t k = std::max<int64_t>(0, c.n + 1 - c.edgeLength); k <= c.n; ++k)
        sum += std::fabs(envAt(c, k));
    return sum;
}

// Whether a burst goes on at the last input: the envelope's mean over the
// last millisecond is past the threshold that found the click (the peaks of
// steady noise are not). Held sample by sample, the running sum answers
// when it lies clear of the threshold by more than its rounding and that
// of the sum afresh can part them (together under 4 edgeLength roundings
// of 2^-53 of the largest total; it allows twice that), so the answer is
// the sum afresh's, which decides only where the two come that close.
bool burstGoesOn(solkat_carrier_s& c)
{
    const double limit = static_cast<double>(c.clickOver) * c.edgeLength;
    if (c.burstAt == c.n - 1 && c.burstSteps < c.edgeLength) {
        const double added = c.burstSum + std::fabs(envAt(c, c.n));
        const int64_t gone = c.n - c.edgeLength;
        c.burstSum = gone >= 0 ? added - std::fabs(envAt(c, gone)) : added;
        c.burstTop = std::max(c.burstTop, added);
        c.burstAt = c.n;
        ++c.burstSteps;
        const double slack = c.burstTop * c.edgeLength * 0x1p-50;
        if (c.burstSum > limit + slack)
            return true;
        if (c.burstSum < limit - slack)
            return false;
    }
    c.burstSum = c.burstTop = lastEdgeSum(c);
    c.burstAt = c.n;
    c.burstSteps = 0;
    return c.burstSum > limit;
}

// A rise that few of the watch's samples kept (a burst of static, a click)
// is neither carrier nor programme: the level is what it would be without
// it, the crests too, and it is blanked (a noise blanker: nothing of it
// plays, the carrier as it stands does not take it, so the gain does not
// duck for it and the programme after it plays on at its level). It spans
// the samples from about the watch's start that lie further from the
// carrier than the carrier is from 0, up to the last whose millisecond
// keeps away from it on the mean, and the channel filter's ringing either
// side.
void dismissClick(solkat_carrier_s& c)
{
    c.watch = Watch::None;
    const auto carrier = static_cast<float>(c.before.value);
    auto over = [&](int64_t m) { return std::fabs(envAt(c, m) - carrier) > carrier; };
    const int64_t first = firstFree(c);
    int64_t from = clickStart(c, first);
    // (the click's last sample is the last one over it whose millisecond
    // keeps on the mean further from the carrier than kBurstFrom of it, as
    // static's does: a programme keeps nearer unless it is overmodulated
    // throughout, so a peak of the programme later in the watch does not
    // draw the click out to it)
    const int64_t oldest = std::max<int64_t>(0, c.n - static_cast<int64_t>(c.ahead));
    const auto edge = static_cast<int64_t>(c.edgeLength);
    auto held = [&](int64_t m) {
        const int64_t a = std::max(m - edge + 1, oldest);
        double sum = 0.0;
        for (int64_t k = a; k <= m; ++k)
            sum += std::fabs(envAt(c, k) - carrier);
        return sum > kBurstFrom * static_cast<double>(carrier) * static_cast<double>(m + 1 - a);
    };
    int64_t to = c.n;
    while (to > from && !(over(to - 1) && held(to - 1)))
        --to;
    if (!(carrier > 0.0f) || to <= from) {
        // no click is blanked: the rise's blank keeps to its first sample
        // and the ringing after it
        keepRiseBlank(c, c.watchStart + 1 + static_cast<int64_t>(c.clickRing));
        return;
    }
    // the channel filter lets it in before its first sample and rings it
    // out after its last
    from = std::max(first, from - static_cast<int64_t>(c.clickRing));
    // a burst still going on holds the click on from here
    c.clickOver = c.threshold;
    const bool goesOn = burstGoesOn(c);
    c.clickHold = goesOn ? c.n + 1 + static_cast<int64_t>(c.clickRing) : 0;
    to = goesOn ? c.n : std::min(to + static_cast<int64_t>(c.clickRing), c.n);
    c.pushGap({from, to, carrier, true});
    keepRiseBlank(c, from);
    c.ahead_ = c.before;
    c.peak = c.peakBefore;
    c.riseCrest = c.riseCrestBefore;
    for (int64_t m = to; m < c.n; ++m) {
        const float in = envAt(c, m);
        smoothLevel(c, c.ahead_, in);
        takeCrests(c, in);
    }
}

// The envelope's sum over block b as the range takes it, once no watch that
// may make any of it a click's runs: a click's samples count as its
// carrier. The block's own sum where no click touches it.
double cleanBlockSum(const solkat_carrier_s& c, int64_t b)
{
    const Guard& g = c.guard;
    const int64_t from = b * g.blockLength, to = from + g.blockLength;
    bool touched = false;
    for (size_t j = 0; j < c.gapCount; ++j)
        touched = touched || (c.gap(j).click && c.gap(j).from < to && c.gap(j).to > from);
    if (!touched)
        return g.sums[guardSlot(g, b)];
    double sum = 0.0;
    for (int64_t k = from; k < to; ++k) {
        float v = envAt(c, k);
        for (size_t j = 0; j < c.gapCount; ++j)
            if (c.gap(j).click && k >= c.gap(j).from && k < c.gap(j).to)
                v = c.gap(j).mean;
        sum += v;
    }
    return sum;
}

// The input, while a click goes on (no watch runs): part of the click,
// which it holds on for as long again as the channel filter rings while the
// burst goes on (a burst of static, however long, is one click, and nothing
// of it reaches the level).
void holdClick(solkat_carrier_s& c)
{
    if (burstGoesOn(c))
        c.clickHold = std::max(c.clickHold, c.n + 1 + static_cast<int64_t>(c.clickRing));
    if (c.gapCount > 0) {
        solkat_carrier_s::Gap& g = c.gaps[(c.gapHead + c.gapCount - 1) % c.gaps.size()];
        if (g.click && g.to == c.n)
            g.to = c.n + 1;
    }
}

// The longest run under a fall's threshold after its first (the first of
// equal ones), among the samples its watch has taken in.
Run longestLaterRun(const solkat_carrier_s& c)
{
    Run best, now;
    for (int64_t m = c.watchStart + c.run; m < c.watchStart + c.age; ++m) {
        const float v = envAt(c, m);
        if (v >= c.threshold) {
            now = Run{};
            continue;
        }
        if (now.length == 0)
            now.from = m;
        ++now.length;
        now.sum += v;
        now.abs += std::fabs(v);
        if (now.length > best.length)
            best = now;
    }
    return best;
}

// A fall that came back before it counted as a step: if it was a gap, the
// gap (with its edges down to the watch's threshold) plays at its own mean,
// and the level is what it would be without it. The gap is the run under
// the threshold the watch began with, or where that was no gap (the watch
// began on a trough of the programme before the carrier dropped out), the
// longest run under it after that.
void dismiss(solkat_carrier_s& c)
{
    if (c.watch == Watch::Rise) {
        dismissClick(c);
        return;
    }
    const bool fall = c.watch == Watch::Fall;
    const bool first = fall && c.run > 0 && c.runAbs < kGapUnder * c.from * c.run;
    const Run r = fall && !first ? longestLaterRun(c) : Run{};
    const bool later = fall && !first && r.length > 0 && r.abs < kGapUnder * c.from * r.length;
    c.watch = Watch::None;
    if (!first && !later)
        return;
    const int64_t lo = firstFree(c);
    int64_t from = std::max(first ? c.watchStart : r.from, lo);
    double sum = first ? c.runSum : r.sum;
    while (first && from > lo && envAt(c, from - 1) < c.threshold)
        sum += envAt(c, --from);
    const int64_t to = first ? c.watchStart + c.run : r.from + r.length;
    if (to <= from)
        return;
    c.pushGap({from, to, static_cast<float>(sum / static_cast<double>(to - from)), false});
    c.ahead_ = c.before;
    for (int64_t m = to; m < c.n; ++m)
        smoothLevel(c, c.ahead_, envAt(c, m));
}

// Whether count samples of sum `sum` keep well above the carrier before
// the rise.
bool steadyOver(const solkat_carrier_s& c, double sum, uint32_t count)
{
    return sum / count >= kSteadyOver * c.from;
}

// Whether a rise watched so far keeps well above the carrier before.
bool steadyRise(const solkat_carrier_s& c)
{
    return steadyOver(c, c.watchSum, c.age);
}

// Whether a rise watched to its end keeps well above the carrier before
// over its tail, and over the tail's last quarter too: a swell or a passing
// carrier gone within the tail leaves that at the carrier before (a tone's
// modulation averages out of it).
bool steadyTail(const solkat_carrier_s& c)
{
    if (!steadyOver(c, c.tailSum, c.riseTail))
        return false;
    const uint32_t last = std::max<uint32_t>(1, c.riseTail / 4);
    double sum = 0.0;
    for (int64_t m = c.n - last + 1; m <= c.n; ++m)
        sum += envAt(c, m);
    return sum >= kSteadyOver * c.from * last;
}

// Watches the step that sample `in` may be part of: true when it confirms
// one, the level then started again up to `in`.
bool watchStep(solkat_carrier_s& c, float in)
{
    // (an in-phase output far below zero is static as much as one far
    // above: no carrier, however overmodulated, goes there)
    if (c.watch != Watch::Rise && std::fabs(in) > kStepOverPeak * c.riseCrest) {
        // a rise ends a watch for a fall (the channel filter's ringing dips
        // the envelope before a step up)
        if (c.watch == Watch::Fall)
            dismiss(c);
        // (a rise after the static held as a click has gone is new)
        if (c.n >= c.clickHold)
            c.staticSince = kNever;
        startWatch(c, Watch::Rise, kStepOverPeak * c.peak, static_cast<float>(c.ahead_.value));
    }
    else if (c.watch == Watch::None && in < kFallUnder * c.ahead_.value && c.n >= c.edgeLength
             && envAt(c, c.n - c.edgeLength) > kFallFrom * in) {
        const float from = carrierBeforeFall(c);
        if (from > 0.0f && in < kFallUnder * from)
            startWatch(c, Watch::Fall, kFallBelow * from, from);
    }
    if (c.watch == Watch::None)
        return false;
    ++c.age;
    c.watchSum += in;
    const bool rise = c.watch == Watch::Rise;
    c.held += rise ? in > c.threshold : in < c.threshold;
    if (!rise && in < c.threshold && c.run + 1 == c.age) {
        ++c.run;
        c.runSum += in;
        c.runAbs += std::fabs(in);
    }
    const float keep = rise ? kStepHeld : kFallHeld;
    const uint32_t length = rise ? c.riseWatch : c.fallWatch;
    if (rise && c.age > length - c.riseTail) {
        c.tailHeld += in > c.threshold;
        c.tailSum += in;
    }
    const bool ends = rise && c.age == length;
    bool dismissed = static_cast<float>(c.age - c.held) > (1.0f - keep) * static_cast<float>(length)
                     || (ends && static_cast<float>(c.tailHeld) < keep * static_cast<float>(c.riseTail));
    // a rise too few of whose samples keep may still keep steady: looked
    // at only then, and at its end over its tail too
    if (dismissed && rise && steadyRise(c))
        dismissed = ends && !steadyTail(c);
    if (!dismissed && ends && takenForStatic(c))
        dismissed = true;
    if (dismissed) {
        dismiss(c);
    } else if (c.age == length) {
        confirm(c);
        return true;
    }
    return false;
}

bool inGap(const solkat_carrier_s& c, int64_t m)
{
    for (size_t k = 0; k < c.gapCount; ++k)
        if (m >= c.gap(k).from && m < c.gap(k).to)
            return true;
    return false;
}

// The envelope's mean over [from, to), gaps left out unless it is all gap;
// of what the ring still holds (a step at a run's first sample asks for
// the sample before it).
double meanBetween(const solkat_carrier_s& c, int64_t from, int64_t to)
{
    from = std::max(from, c.n - static_cast<int64_t>(c.ahead));
    double sum = 0.0, all = 0.0;
    int64_t count = 0;
    for (int64_t k = from; k < to; ++k) {
        all += envAt(c, k);
        if (!inGap(c, k)) {
            sum += envAt(c, k);
            ++count;
        }
    }
    if (count > 0)
        return sum / static_cast<double>(count);
    return to > from ? all / static_cast<double>(to - from) : c.here;
}

// A raised cosine from 0 to 1 over `fade` samples: `d` samples into it.
inline float fadeIn(int64_t d, uint32_t fade)
{
    if (d >= static_cast<int64_t>(fade))
        return 1.0f;
    return static_cast<float>(0.5 - 0.5 * std::cos(M_PI * static_cast<double>(d) / fade));
}

// The blanker's weight on output m: 0 where the carrier taken off the audio
// changes at once (about a step's edge, about a gap's ends, over a click),
// fading to 1 over blankFade samples on either side. The stretches to come
// are all known: a step, a gap or a click counts long before it goes out.
float blankWeight(solkat_carrier_s& c, int64_t m)
{
    const int64_t h = c.blankHalf;
    int64_t next = std::numeric_limits<int64_t>::max();
    bool inside = false;
    auto core = [&](int64_t from, int64_t to) {
        if (m >= from && m < to) {
            inside = true;
            c.blankEnd = std::max(c.blankEnd, to);
        } else if (from > m) {
            next = std::min(next, from);
        }
    };
    for (int k = 0; k < c.edgeCount; ++k)
        if (c.edges[k] > 0) // not the start
            core(c.edges[k] - h, c.edges[k] + h + 1);
    // (while the rise is watched its blank's end is not known: it reaches
    // no further than the output)
    const int64_t riseTo = c.watch == Watch::Rise ? std::max(m, c.riseBlankFrom) + 1 : c.riseBlankTo;
    if (riseTo > c.riseBlankFrom)
        core(c.riseBlankFrom, riseTo);
    for (size_t k = 0; k < c.gapCount; ++k) {
        const auto& g = c.gap(k);
        if (g.click) {
            core(g.from, g.to);
        } else {
            core(g.from - h, g.from + h + 1);
            core(g.to - h, g.to + h + 1);
        }
    }
    if (inside || m < c.blankEnd)
        return 0.0f;
    const float after = fadeIn(m - c.blankEnd + 1, c.blankFade);
    return std::min(after, next == std::numeric_limits<int64_t>::max() ? 1.0f : fadeIn(next - m, c.blankFade));
}

// Whether the audio's carrier jumps from `was` to `now` in one sample, the
// envelope's crests at `peak` (an in-phase output's carrier may pass 0).
SOLKAT_INLINE_LANES bool jumps(float was, float now, float peak)
{
    return std::fabs(now - was) > static_cast<float>(kJumpShare) * std::max({std::fabs(was), std::fabs(now), peak});
}

// The output's sample and its level; `audio` false when nobody plays the
// audio (the carrier then need not glide).
float step(solkat_carrier_s& c, float in, float& level, bool audio)
{
    const float hereWas = c.here; // beside the output given last
    ++c.n;
    const auto ring = static_cast<uint32_t>(c.env.size());
    c.pos = c.pos + 1 == ring ? 0 : c.pos + 1;
    c.env[c.pos] = in;
    // a level step found at the last block's end counts from this sample
    const bool levelStep = c.guard.found;
    guardTake(c.guard, in);
    const bool started = levelStep && takeLevelStep(c);
    const bool confirmed = watchStep(c, in) || started;
    const bool held = c.watch == Watch::None && c.n < c.clickHold;
    if (held)
        holdClick(c);
    else if (c.watch != Watch::Fall)
        takeCrests(c, in);
    if (guardCleanDue(c.guard))
        guardCleanEnd(c.guard, cleanBlockSum(c, c.guard.cleanBlock));
    if (!confirmed && !held)
        smoothLevel(c, c.ahead_, in);
    const int64_t m = c.n - c.ahead;
    const bool quiet = c.watch != Watch::Rise && c.edgeCount == 0 && m >= c.ringEnd && m >= c.fallEdge
                       && m >= c.guardFrom;
    level = quiet ? guarded(c.guard, c.n, static_cast<float>(c.ahead_.value)) : static_cast<float>(c.ahead_.value);
    const float weight = m >= 0 ? blankWeight(c, m) : 1.0f;
    const bool edge = c.edgeCount > 0 && m == c.edges[0];
    if (edge) {
        std::copy(c.edges + 1, c.edges + c.edgeCount, c.edges);
        --c.edgeCount;
    }
    // The audio's carrier is the level beside it, held while a rise is
    // watched (the level is taking in what may be a click, however loud)
    // and from a step until its edge goes out (the level is the carrier
    // after it). Between two steps it is the envelope's mean, past the
    // channel filter's ringing and leaving out the gaps (no carrier plays
    // there).
    if (edge && c.edgeCount > 0)
        c.here = static_cast<float>(meanBetween(c, std::min(m + c.ringLength, c.edges[0] - 1), c.edges[0]));
    else if (edge && c.watch == Watch::Rise)
        c.here = static_cast<float>(c.before.value); // the level has taken in what is watched
    else if (edge || (c.watch != Watch::Rise && c.edgeCount == 0))
        c.here = quiet ? level : static_cast<float>(c.ahead_.value);
    // a fall's level holds no lower than the audio's carrier until it goes
    // out: the gain does not rise for a carrier still playing
    if (c.watch == Watch::Fall || c.fallEdge > m)
        level = std::max(level, c.here);
    // nor does it rise for a rise watched (it may be a click) or a step up
    // until kRiseLeadMs before its edge: the gain, falling at its attack,
    // is then down when the new carrier plays, and moves no earlier than an
    // AGC's window looks ahead of the audio (the AGC reads the level a
    // couple of milliseconds ahead, and its gain moves over a millisecond:
    // from 8 ms, the gain under a small step was seen falling 13.5 ms
    // before it)
    if (c.watch == Watch::Rise || c.riseEdge > m + c.riseLead)
        level = std::min(level, c.here);
    if (m < 0)
        return 0.0f;
    const float out = c.env[c.pos + 1 == ring ? 0 : c.pos + 1]; // input m's
    if (!edge && c.gapCount > 0 && m >= c.gap(0).from) {
        // a click is blanked: the programme's gap is as short as the click
        const bool click = c.gap(0).click;
        const float mean = c.gap(0).mean;
        if (m + 1 >= c.gap(0).to)
            c.popGap();
        return click ? 0.0f : (out - mean) * weight;
    }
    if (m >= c.riseEdge && m < c.ringEnd)
        level = std::max(level, out);
    double carrier = m - c.glideAt < static_cast<int64_t>(c.blankFade)
                         ? c.here + (c.glideFrom - c.here) * (1.0 - fadeIn(m - c.glideAt, c.blankFade))
                         : c.here;
    if (audio && weight > 0.0f && c.gaveAt == m - 1 && jumps(hereWas, c.here, c.peak)) {
        c.glideFrom = carrier = c.gave;
        c.glideAt = m;
    }
    c.gave = carrier;
    c.gaveAt = m;
    return (out - static_cast<float>(carrier)) * weight;
}

}

namespace {

// Nothing but the smoothing touches the next sample unless it starts a
// watch: none runs, no step or gap is yet to go out, no ringing plays, no
// fall's level holds, no blanked stretch fades out, no click goes on, the
// guard keeps the level, both smoothers are past their start.
bool plain(const solkat_carrier_s& c)
{
    const int64_t m = c.n + 1 - c.ahead;
    return c.watch == Watch::None && c.edgeCount == 0 && c.gapCount == 0 && m >= c.ringEnd && m >= c.fallEdge
           && m >= c.guardFrom && m >= c.riseBlankTo && m >= c.blankEnd + c.blankFade && m > c.glideAt + c.blankFade
           && c.n + 1 >= c.clickHold && !c.ahead_.warm
           && !c.guard.found;
}

// A sample that may start a watch (watchStep's first test, when none runs),
// against the crests a rise is judged against.
inline bool mayStep(float in, float riseCrest, double level)
{
    return std::fabs(in) > kStepOverPeak * riseCrest || in < kFallUnder * level;
}

typedef int64_t Long2 __attribute__((vector_size(16)));

// A stretch of plain samples in registers: the level's two sections as the
// lanes of one vector (the first on the input and, a sample behind, the
// second on the first's last output), their last outputs, the crests, the
// slot the next input takes (whose sample goes out) and the sample that
// went out last, whose audio waits for the second section.
struct Plain {
    SectionOf<Double2> f;
    Double2 ic1, ic2;
    double first, va;
    float lastOut;
    float lastCarrier; // the carrier given out last, guarded
    float peak, aPeak, peakRelease, riseCrest, aRiseCrest;
    uint32_t next, ring;
    float* env;
    // the guard's block being filled and its range, in registers; the rest
    // of it is touched once a block
    solkat_carrier_s* owner; // its guard, and where a glide goes
    double guardSum;
    uint32_t guardFill, guardBlock;
    Bounds bounds;
    int64_t boundsUntil;
    bool found;
    int64_t n; // index of the last input taken
};

SOLKAT_INLINE_LANES Plain plainOf(solkat_carrier_s& c)
{
    Plain p;
    p.f.a1 = Double2{c.level[0].a1, c.level[1].a1};
    p.f.a2 = Double2{c.level[0].a2, c.level[1].a2};
    p.f.a3 = Double2{c.level[0].a3, c.level[1].a3};
    p.ic1 = Double2{c.ahead_.ic[0], c.ahead_.ic[2]};
    p.ic2 = Double2{c.ahead_.ic[1], c.ahead_.ic[3]};
    p.va = p.first = c.ahead_.value;
    p.lastOut = 0.0f;
    p.lastCarrier = c.here;
    p.peak = c.peak;
    p.aPeak = c.aPeak;
    p.riseCrest = c.riseCrest;
    p.aRiseCrest = c.aRiseCrest;
    p.peakRelease = c.peakRelease;
    p.ring = static_cast<uint32_t>(c.env.size());
    p.next = c.pos + 1 == p.ring ? 0 : c.pos + 1;
    p.env = c.env.data();
    p.owner = &c;
    p.guardSum = c.guard.sum;
    p.guardFill = c.guard.fill;
    p.guardBlock = c.guard.blockLength;
    p.bounds = c.guard.bounds;
    p.boundsUntil = c.guard.boundsUntil;
    p.found = c.guard.found;
    p.n = c.n;
    return p;
}

// The stretch's `count` samples done: its state back to c.
SOLKAT_INLINE_LANES void keepPlain(solkat_carrier_s& c, Plain& p, size_t count)
{
    c.ahead_.ic[0] = p.ic1[0];
    c.ahead_.ic[1] = p.ic2[0];
    c.ahead_.ic[2] = p.ic1[1];
    c.ahead_.ic[3] = p.ic2[1];
    c.ahead_.value = p.va;
    c.here = p.lastCarrier;
    c.peak = p.peak;
    c.riseCrest = p.riseCrest;
    c.pos = p.next == 0 ? p.ring - 1 : p.next - 1;
    c.n += static_cast<int64_t>(count);
    c.gaveAt = c.n - static_cast<int64_t>(c.ahead);
    c.gave = c.glideAt == c.gaveAt ? c.glideFrom : c.here;
    c.guard.sum = p.guardSum;
    c.guard.fill = p.guardFill;
}

// Input `in` goes in after the first section gave `first`; `out`, the
// sample going out, lies in the slot after its own.
SOLKAT_INLINE_LANES void take(Plain& p, float in, float out, uint32_t after, double first)
{
    p.first = first;
    p.env[p.next] = in;
    p.next = after;
    takeInto(p.guardSum, p.guardFill, p.guardBlock, in, [&](double sum) {
        Guard& g = p.owner->guard;
        guardBlockEnd(g, sum);
        p.found = g.found;
        // no click is pending here: the range's block is the envelope's
        if (guardCleanDue(g))
            guardCleanEnd(g, g.sums[guardSlot(g, g.cleanBlock)]);
    });
    ++p.n;
    p.peak = crestAfter(p.peak, in, p.aPeak, p.peakRelease);
    p.riseCrest = crestAfter(p.riseCrest, in, p.aRiseCrest, p.peakRelease);
    p.lastOut = out;
}

// The sample before x[i]: its carrier from the second section, kept within
// the guard's range, as its level, and its audio.
template <bool kLevels, bool kAudio>
SOLKAT_INLINE_LANES void givePrevious(Plain& p, float* y, float* level, size_t i)
{
    if (p.n >= p.boundsUntil) {
        solkat_carrier_s& c = *p.owner;
        guardBounds(c.guard, p.n);
        p.bounds = c.guard.bounds;
        p.boundsUntil = c.guard.boundsUntil;
        // the range moves from block to block in straight lines (the level
        // between by far less than a jump): where the carrier kept in it
        // jumps all the same (a range worked out afresh after a watch), the
        // carrier glides from where it was, and the stretch ends (its audio
        // is given again as it ends)
        if (kAudio && jumps(p.lastCarrier, keptIn(p.bounds, static_cast<float>(p.va), p.n), p.peak)) {
            p.found = true;
            c.glideFrom = p.lastCarrier;
            c.glideAt = p.n - static_cast<int64_t>(c.ahead);
        }
    }
    p.lastCarrier = keptIn(p.bounds, static_cast<float>(p.va), p.n);
    if constexpr (kLevels)
        level[i - 1] = p.lastCarrier;
    if constexpr (kAudio)
        y[i - 1] = p.lastOut - p.lastCarrier;
}

// The audio of the sample given last, where the carrier jumped there: taken
// off at the carrier it glides from.
template <bool kAudio>
SOLKAT_INLINE_LANES void glideStart(const Plain& p, float* y, size_t i)
{
    if constexpr (kAudio)
        if (p.owner->glideAt == p.n - static_cast<int64_t>(p.owner->ahead))
            y[i - 1] = p.lastOut - static_cast<float>(p.owner->glideFrom);
}

// Sample x[i], whose slot is followed by `after`. False (and nothing of it
// taken) when it may start a watch; the second section then has had the
// last sample of the stretch. Either way the sample before it is given.
template <bool kLevels, bool kAudio>
SOLKAT_INLINE_LANES bool takeNext(Plain& p, const float* x, float* y, float* level, size_t i, uint32_t after)
{
    const float in = x[i];
    Double2 ic1 = p.ic1, ic2 = p.ic2;
    const Double2 w = lowPass(p.f, ic1, ic2, Double2{in, p.first});
    p.va = w[1];
    givePrevious<kLevels, kAudio>(p, y, level, i);
    if (mayStep(in, p.riseCrest, p.va) || p.found) {
        glideStart<kAudio>(p, y, i);
        // the second section's lane alone takes its sample
        p.ic1 = __builtin_shuffle(p.ic1, ic1, Long2{0, 3});
        p.ic2 = __builtin_shuffle(p.ic2, ic2, Long2{0, 3});
        return false;
    }
    p.ic1 = ic1;
    p.ic2 = ic2;
    take(p, in, p.env[after], after, w[0]);
    return true;
}

// Runs a stretch of plain samples from x[i] on (which must not start a
// watch), their audio to y, until one may start a watch; returns the index
// after the stretch. The second section runs a sample behind, so that both
// run as one, and each sample's audio goes out with its level.
template <bool kLevels, bool kAudio>
SOLKAT_INLINE_LANES size_t runPlain(solkat_carrier_s& c, const float* x, float* y, float* level, size_t i,
                                    size_t n)
{
    Plain p = plainOf(c);
    const size_t from = i;
    {
        // the second section has had the sample before the stretch
        const uint32_t after = p.next + 1 == p.ring ? 0 : p.next + 1;
        Double2 ic1 = p.ic1, ic2 = p.ic2;
        const Double2 w = lowPass(p.f, ic1, ic2, Double2{x[i], p.first});
        p.ic1 = __builtin_shuffle(ic1, p.ic1, Long2{0, 3});
        p.ic2 = __builtin_shuffle(ic2, p.ic2, Long2{0, 3});
        take(p, x[i], p.env[after], after, w[0]);
    }
    bool on = true;
    for (++i; on && i < n;) {
        // up to the ring's last slot, each slot is followed by the next
        const size_t end = std::min<size_t>(n, i + (p.ring - 1 - p.next));
        while (i < end && (on = takeNext<kLevels, kAudio>(p, x, y, level, i, p.next + 1)))
            ++i;
        if (on && i < n && (on = takeNext<kLevels, kAudio>(p, x, y, level, i, 0)))
            ++i;
    }
    if (i == n) {
        // the last sample's second section
        double s1 = p.ic1[1], s2 = p.ic2[1];
        p.va = lowPass(c.level[1], s1, s2, p.first);
        p.ic1[1] = s1;
        p.ic2[1] = s2;
        givePrevious<kLevels, kAudio>(p, y, level, n);
        glideStart<kAudio>(p, y, n);
    }
    keepPlain(c, p, i - from);
    return i;
}

// Runs the plain samples through runPlain, the others through step; the
// audio of x to y (x itself, or, the audio not wanted, NULL).
template <bool kLevels, bool kAudio>
void run(solkat_carrier_s& c, const float* x, float* y, float* level, size_t n)
{
    size_t i = 0;
    while (i < n) {
        if (plain(c) && !mayStep(x[i], c.riseCrest, c.ahead_.value)) {
            i = runPlain<kLevels, kAudio>(c, x, y, level, i, n);
            if (i == n)
                break;
        }
        float lv;
        const float out = step(c, x[i], lv, kAudio);
        if constexpr (kAudio)
            y[i] = out;
        if constexpr (kLevels)
            level[i] = lv;
        ++i;
    }
}

}

void solkat_carrier_execute(solkat_carrier q, float* x, float* level, size_t n, const float* envelope,
                            const CarrierCoherence* coherence)
{
    if (!q || n == 0)
        return;
    if (q->prime) {
        startAt(q, x[0]);
        q->besideSince = kNever;
    }
    q->coherence = coherence;
    q->beside = q->inPhase ? envelope : nullptr;
    q->besideFrom = q->n + 1;
    if (!q->beside)
        q->besideSince = kNever;
    else if (q->besideSince == kNever)
        q->besideSince = q->besideFrom;
    if (level)
        run<true, true>(*q, x, x, level, n);
    else
        run<false, true>(*q, x, x, nullptr, n);
    if (q->beside) {
        // the last of it into the tail's ring, in the slots of its inputs
        const size_t size = q->tail.size(), keep = std::min(n, size);
        const size_t slot = static_cast<size_t>(q->besideFrom + static_cast<int64_t>(n - keep)) % size;
        const size_t first = std::min(keep, size - slot);
        std::copy(envelope + n - keep, envelope + n - keep + first, q->tail.begin() + static_cast<ptrdiff_t>(slot));
        std::copy(envelope + n - keep + first, envelope + n, q->tail.begin());
    }
    q->beside = nullptr;
    q->coherence = nullptr;
}

void solkat_carrier_level(solkat_carrier q, const float* x, float* level, size_t n,
                          const CarrierCoherence* coherence)
{
    if (!q || !level || n == 0)
        return;
    if (q->prime)
        startAt(q, x[0]);
    q->coherence = coherence;
    run<true, false>(*q, x, nullptr, level, n);
    q->coherence = nullptr;
}

}
