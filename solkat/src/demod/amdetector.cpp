#include "demod/amdetector.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <iterator>
#include <vector>

#include "common/lanes.h"
#include "demod/carrier.h"
#include "demod/phaseloop.h"
#include "demod/resampler.h"

namespace solkat {

namespace {
using cf = std::complex<float>;

// The carrier loop's bandwidth while it pulls in a carrier it has just
// found (the frequency an acquisition leaves is off by up to tens of hertz
// in noise; about 110 Hz natural frequency at a 12 kHz channel), and its
// natural frequency once it has held it past kHeldMs (the damping is 0.5
// throughout): wide enough to follow a carrier's phase as paths turn
// against each other, narrow enough that the sidebands of a tone that
// fading has made unequal barely move it (the phase it follows of a 2.3 kHz
// tone's is about 30 dB under the tone's).
constexpr double kPllBandwidthHz = 40.0;
constexpr double kTrackHz = 65.0;
// The lock detector's means: long enough to average a carrier's phase out of
// noise and its modulation's sidebands, short enough to see a key-on in time.
constexpr double kLockMs = 10.0;
constexpr float kLockAt = 0.5f;  // mean cosine of the phase error above which the loop holds a carrier
constexpr float kLetGoAt = 0.2f; // cosine of the mean output's angle below which it has slipped off it
// Locked, the loop coasts once the channel's crest passes this many times
// the carrier it holds, until the crest is back under the second: the most
// of the channel is then something else, which would drag a phase detector
// limited to the sine (each sample's error up to 1 and the loop's ripple
// from it biasing the mean) off the carrier and onto a stronger one.
constexpr float kCoastAt = 4.0f;
constexpr float kCoastUntil = 2.5f;
// Coasting over a carrier that sank under its sidebands (nothing arrived),
// the loop's phase follows the carrier's, as the lock detector's mean shows
// it, within about this, at the frequency it holds: through a multipath
// null the carrier's phase swings by up to half a turn within a few tens of
// milliseconds, and a loop held at its phase comes out of the null that far
// off (its in-phase output, the carrier included, turned negative). It
// follows that fast where the carrier is as strong as the coast allows
// (kCoastAt under the crest) and slower, with the square of its share of
// the crest, as it sinks further: what is left of the mean in the null's
// depth is mostly its sidebands', or noise.
constexpr double kCoastFollowsMs = 5.0;
// The share of the output's power on the loop's in-phase axis (mean of
// Re^2 - Im^2 over mean |v|^2) above which the loop still holds its
// carrier's phase: a carrier's sidebands stay on that axis with the carrier
// faded under them, while noise alone or a loop turned across its signal
// gives about 0 or less.
constexpr float kOnAxis = 0.5f;
// The share of the output's mean power in the carrier held above which the
// loop's phase error is weighted by how much of each sample is the carrier.
constexpr float kCarrierShare = 0.25f;
// Unlocked, the frequency follows the carrier's turn within about this.
constexpr double kAcquireMs = 1.0;
// A loop that lost its carrier takes one again only about the frequency it
// held: a carrier drifts by a few hertz in a second, while what dominates
// its channel as it fades away (a sideband's steady tone, a carrier beside
// it) lies hundreds of hertz off. The reach starts within the loop's own
// and widens at this pace, so a station that comes back elsewhere in the
// channel is still taken, within a second or two.
constexpr double kSearchFromHz = 50.0;
constexpr double kSearchWidensHzPerS = 1000.0;
// How much of the channel's power keeps its phase from one moment to the
// next: a carrier (and a station's modulation, each of its sidebands a
// steady tone) turns by the same angle over a lag every time, so the lag's
// products x(t) x*(t - lag) add up, while static's do not (its samples are
// unrelated past about 1 / its bandwidth). The magnitude of their mean over
// the mean power is near 1 for a station, and for static its share of the
// carrier under it (0.06 for static 12 dB over it). A tone's modulation
// takes from it at some lags and gives at others (the envelope's own
// correlation): of three lags apart the largest keeps over 0.4 for a tone
// at up to 100 % at any frequency. What the carrier's tracker tells a
// stronger carrier from a long burst of static by.
constexpr double kCoherenceLagMs = 0.5; // the shortest, at least: past static's own span over the channel
constexpr double kCoherenceLags[] = {1.0, 1.6, 2.2};
constexpr size_t kLagCount = std::size(kCoherenceLags);
// The channel's samples kept for it, past a detector's block: what a
// rise's watch spans and the audio's resampler reads ahead, and more.
constexpr double kCoherenceKeptMs = 250.0;
// How long a lock must last to count as a carrier held, and the loop's
// pull-in: past the lock detector's window.
constexpr double kHeldMs = 25.0;
// Where the output changes from the in-phase output to the envelope or back
// as the lock is taken or let go, it crosses over between them in this
// long, an S-curve: the two can lie far apart (a loop coasting half a turn
// off a carrier it lost gives its in-phase output negative), and a jump
// between them would play as a click. (Over something that arrived the envelope
// plays at once: the arrival is the jump, which the carrier's tracker
// blanks.)
constexpr double kCrossMs = 2.0;

float perSample(double ms, double rate)
{
    return static_cast<float>(1.0 - std::exp(-1000.0 / (ms * rate)));
}

// The lanes of Lock::means that hold the output's power off the quadrature
// axis and in all.
constexpr int kOnAxisLane = 2, kPowerLane = 3;

// The lock detector's state.
struct Lock {
    bool locked = false;
    // the lock was taken over the let-go loop's output playing: one that
    // does not last hands back to a loop that plays on, as the carrier's
    // own (a deep selective fade lets it go and takes it again within a
    // few milliseconds, and the envelope would play in between)
    bool overLet = false;
    float coherence = 0.0f; // mean cosine of the phase error
    // means of the loop's output (in-phase, quadrature; the carrier it
    // holds) and of its power off the quadrature axis (Re^2 - Im^2) and in
    // all (|v|^2): the lanes of one value, which they move as
    Float4 means{};
    bool coasting = false;
    float crest = 0.0f;     // the channel's magnitude, its peaks falling at the lock detector's pace
    // the loop's frequency smoothed once and twice where the channel is its
    // carrier's [radians per sample]: the twice smoothed takes in little of
    // the first milliseconds of a disturbance before the loop coasts
    float recent = 0.0f, steady = 0.0f;
    // whether the coast began with the crest jumping (something arrived over
    // the carrier) rather than with the carrier fading under the crest
    bool arrived = false;
    // the crest at the lock detector's pace while the loop holds a carrier
    // and does not coast: the channel's own crest before a disturbance,
    // however often the disturbance lets the coast or the lock go
    float quietCrest = 0.0f;
    // after the loop lost a carrier: the frequency it held there, and how
    // far from it a carrier is taken again [radians per sample]
    bool searching = false;
    float lostAt = 0.0f, reach = 0.0f;
    float heard = 0.0f; // the acquisition's frequency over the lock detector's window
    uint32_t heldFor = 0; // samples the loop has held its carrier, up to kHeldMs
    float share = 0.0f;   // the in-phase output's share of the output, crossing over
    // the loop as it was when it let its carrier go, going on (the loop
    // itself takes each sample's phase from then on): its in-phase output
    // plays on where `letPlays`, the loop tracking what is left; else it
    // coasts, its in-phase output what a crossing to the envelope comes
    // from
    PhaseLoop let{0.0};
    bool letPlays = false;
};

// The loop's and the lock detector's constants at the channel's rate.
struct Gains {
    float aLock = 0.0f, acquireGain = 0.0f;
    float searchFrom = 0.0f, searchWidens = 0.0f; // [radians per sample], and per sample
    uint32_t heldLong = 0;                        // kHeldMs in samples
    float crossStep = 1.0f;                       // a crossing's share per sample
    float coastFollows = 0.0f;                    // a coast's turn towards the carrier's phase per sample
    double pullIn = 0.0, track = 0.0;             // the loop's bandwidths
};
}

struct solkat_amdet_s {
    bool sync = false;
    solkat_carrier audioCarrier = nullptr; // the carrier under the audio
    std::vector<float> levels;
    // SAM
    PhaseLoop pll;
    solkat_carrier levelCarrier = nullptr; // the carrier under the envelope
    solkat_resamp envelopeAudio = nullptr;
    std::vector<float> envelope, envelopeOut;
    size_t envelopeCount = 0;
    Gains gains;
    Lock lock;
    // The channel's last samples (a ring by their index since the reset,
    // channelDone of them so far), for the coherence over the span of the
    // audio a carrier's tracker asks for.
    size_t lags[kLagCount] = {}; // rising
    std::vector<cf> kept;
    int64_t channelDone = 0;
    double audioAt = 0.0, channelPerAudio = 1.0; // channel sample of audio sample 0, and per audio sample
    CarrierCoherence coherence;
};

namespace {
float coherenceOver(void* context, int64_t from, int64_t to);
}

solkat_amdet solkat_amdet_create(bool sync, double channelRate, int audioRate, size_t maxChan, size_t maxAudio,
                                 size_t audioReach, double halfWidth)
{
    if (!(channelRate > 0.0) || audioRate <= 0 || maxChan == 0 || maxAudio == 0)
        return nullptr;
    auto* q = new solkat_amdet_s;
    q->sync = sync;
    q->audioCarrier = solkat_carrier_create(audioRate, sync, halfWidth);
    bool ok = q->audioCarrier != nullptr;
    if (sync) {
        q->gains.pullIn = kPllBandwidthHz / channelRate;
        q->gains.track = std::pow(2.0 * M_PI * kTrackHz / channelRate, 2.0);
        q->pll = PhaseLoop(q->gains.pullIn);
        q->levelCarrier = solkat_carrier_create(audioRate, false, halfWidth);
        // what the level needs of the envelope is its slow part and the
        // steps of its carrier, which straight lines between its samples keep
        q->envelopeAudio = solkat_resamp_create_linear(channelRate, audioRate, audioReach, maxChan);
        ok = ok && q->levelCarrier && q->envelopeAudio;
        if (ok) {
            q->envelope.resize(maxChan);
            q->envelopeOut.resize(std::max(maxAudio, solkat_resamp_max_output(q->envelopeAudio)));
        }
        q->gains.aLock = perSample(kLockMs, channelRate);
        q->gains.acquireGain = std::min(0.25f, perSample(kAcquireMs, channelRate));
        q->gains.searchFrom = static_cast<float>(2.0 * M_PI * kSearchFromHz / channelRate);
        q->gains.searchWidens = static_cast<float>(2.0 * M_PI * kSearchWidensHzPerS / (channelRate * channelRate));
        q->gains.heldLong = static_cast<uint32_t>(std::lround(kHeldMs / 1000.0 * channelRate));
        q->gains.coastFollows = static_cast<float>(1000.0 / (kCoastFollowsMs * channelRate));
        q->gains.crossStep = static_cast<float>(std::min(1.0, 1000.0 / (kCrossMs * channelRate)));
    }
    // (the lag past the time static over the channel keeps its phase)
    const double lagSeconds = std::max(kCoherenceLagMs / 1000.0, 0.5 / std::max(halfWidth, 1.0));
    for (size_t k = 0; k < kLagCount; ++k)
        q->lags[k] = std::max(k > 0 ? q->lags[k - 1] + 1 : 1,
                              static_cast<size_t>(std::lround(kCoherenceLags[k] * lagSeconds * channelRate)));
    size_t kept = 1;
    // (the detector takes in up to maxChan samples before the trackers
    // have the audio of any of them)
    while (kept < maxChan + static_cast<size_t>(kCoherenceKeptMs / 1000.0 * channelRate) + q->lags[kLagCount - 1])
        kept *= 2;
    q->kept.assign(kept, cf{});
    q->coherence.over = coherenceOver;
    q->coherence.context = q;
    q->channelPerAudio = channelRate / audioRate;
    if (!ok) {
        solkat_amdet_destroy(q);
        return nullptr;
    }
    q->levels.resize(maxAudio);
    return q;
}

void solkat_amdet_destroy(solkat_amdet q)
{
    if (!q)
        return;
    solkat_carrier_destroy(q->audioCarrier);
    solkat_carrier_destroy(q->levelCarrier);
    solkat_resamp_destroy(q->envelopeAudio);
    delete q;
}

void solkat_amdet_reset(solkat_amdet q)
{
    if (!q)
        return;
    solkat_carrier_reset(q->audioCarrier);
    solkat_carrier_reset(q->levelCarrier);
    solkat_resamp_reset(q->envelopeAudio);
    q->pll.reset();
    q->lock = Lock{};
    q->envelopeCount = 0;
    q->channelDone = 0;
    q->audioAt = 0.0;
}

void solkat_amdet_start(solkat_amdet q, double at)
{
    if (!q)
        return;
    solkat_resamp_start_at(q->envelopeAudio, at);
    q->audioAt = at;
}

size_t solkat_amdet_delay(solkat_amdet q)
{
    return q ? solkat_carrier_delay(q->audioCarrier) : 0;
}

namespace {

// Whether the loop's output keeps its power to the in-phase axis, as a
// carrier's sidebands do with the carrier faded under them.
inline bool keepsToAxis(const Lock& s)
{
    return s.means[kOnAxisLane] > kOnAxis * s.means[kPowerLane];
}

// The lock detector's verdict after output v of a sample of magnitude m,
// its means already moved by v (r2, held2: the mean output's in-phase part
// squared, and its power). Unlocked, the loop holds a carrier once the
// phase it foresees has stayed close to the samples' (noise and a burst's
// samples fall anywhere). Locked, it lets go only once its mean output has
// turned well away from its phase and its output's power has too: what lies
// off the carrier's frequency (a passing carrier, the most of a burst)
// averages out of that mean, and the sidebands a selective fade leaves with
// no carrier under them keep their power on the in-phase axis, so only a
// loop that has slipped off the carrier lets go. kTracking: the loop held
// its carrier at the last sample.
template <bool kTracking>
SOLKAT_INLINE_LANES bool judgeLock(Lock& s, float aLock, cf v, float m, float r2, float held2)
{
    if (!kTracking && !s.locked) {
        s.coherence += aLock * ((m > 0.0f ? v.real() / m : 0.0f) - s.coherence);
        s.means[kOnAxisLane] = s.means[kPowerLane] = 0.0f;
        return s.coherence > kLockAt;
    }
    const float r = s.means[0];
    const bool aligned = r2 >= kLetGoAt * kLetGoAt * held2; // the mean output, either way round
    if (r > 0.0f && aligned)
        return true;
    // on the axis, unless the carrier it holds (a fair share of the power)
    // stands opposite: a loop half a turn off a carrier keeps its power on
    // the axis too
    const bool opposite = r < 0.0f && aligned && r2 > kCarrierShare * s.means[kPowerLane];
    if (keepsToAxis(s) && !opposite)
        return true;
    s.coherence = 0.0f; // what it judged so far was of the carrier it lost
    return false;
}

// Whether the locked loop coasts at sample magnitude m (held2 as for
// judgeLock). On entering, it goes back to the frequency it held while the
// channel was its carrier's, undoing what the disturbance's first samples
// pulled, and notes whether the crest jumped there (a burst, another
// carrier, a station keying on over a loop that held next to nothing) or
// the carrier sank under a crest that stayed (a fade of the carrier alone):
// a peak detector's crest falls only at the lock detector's pace, so a fade
// can never jump it over its mean before the coast, while a burst or a
// carrier arriving does. kTracking: the loop did not coast at the last
// sample.
template <bool kTracking>
SOLKAT_INLINE_LANES bool judgeCoast(Lock& s, PhaseLoop& pll, float aLock, float m, float held2)
{
    const bool wasCoasting = !kTracking && s.coasting;
    const float crestBefore = s.crest;
    s.crest = std::max(m, s.crest - aLock * s.crest);
    if (s.locked && !wasCoasting)
        s.quietCrest += aLock * (s.crest - s.quietCrest);
    if (!s.locked) {
        s.recent = s.steady = pll.frequency();
        if (!kTracking && m > kCoastUntil * crestBefore)
            s.letPlays = false; // something arrived over the let-go loop
        return false;
    }
    const float crest2 = s.crest * s.crest;
    if (crest2 <= kCoastUntil * kCoastUntil * held2) {
        s.recent += aLock * (pll.frequency() - s.recent);
        s.steady += aLock * (s.recent - s.steady);
        return false; // under either threshold
    }
    const float k = wasCoasting ? kCoastUntil : kCoastAt;
    const bool coast = crest2 > k * k * held2;
    if (coast && !wasCoasting) {
        pll.setFrequency(s.steady);
        s.arrived = m > kCoastUntil * crestBefore || s.crest > kCoastUntil * s.quietCrest;
    } else if (coast && m > kCoastUntil * crestBefore) {
        // something arrived during the coast (a station keying on over a
        // loop that coasted on next to nothing)
        s.arrived = true;
    }
    return coast;
}

// The output: the in-phase output `re` or the envelope `m`, as `inPhase`
// asks, crossing over from the other where the last output was not wholly
// that one.
SOLKAT_INLINE_LANES float crossed(Lock& s, const Gains& g, bool inPhase, float re, float m)
{
    if (inPhase ? s.share >= 1.0f : s.share <= 0.0f)
        return inPhase ? re : m;
    s.share = inPhase ? std::min(1.0f, s.share + g.crossStep) : std::max(0.0f, s.share - g.crossStep);
    const float w = s.share * s.share * (3.0f - 2.0f * s.share);
    return m + w * (re - m);
}

// The in-phase output `re` of a loop that holds its carrier, crossing over
// from the envelope `m` or, where the let-go loop's in-phase output played
// before, from that.
SOLKAT_INLINE_LANES float toInPhase(Lock& s, const Gains& g, cf x, float re, float m)
{
    if (s.share >= 1.0f) {
        s.letPlays = false;
        return re;
    }
    float other = m;
    if (s.letPlays) {
        other = s.let.mixDown(x).real();
        s.let.coast();
    }
    const float y = crossed(s, g, true, re, other);
    // crossed over: the let-go loop plays no more (the loop tracking its
    // carrier from here leaves the flag alone)
    if (s.share >= 1.0f)
        s.letPlays = false;
    return y;
}

// The output of a loop that holds no carrier, v its output of channel
// sample x (magnitude m), wasLocked where it has just let one go and
// playsOn where what the let-go leaves plays on at its phase. Out of line:
// while a carrier is held it runs once, where the loop lets it go.
[[gnu::noinline]] float unlocked(const Gains& g, PhaseLoop& pll, Lock& lock, cf x, float m, cf v, bool wasLocked,
                                 bool playsOn)
{
    // Where the loop let go of a carrier it held, with nothing arriving
    // (the station ended or dropped out, or a selective fade left no
    // carrier on one axis), the loop as it held the carrier goes on and its
    // in-phase output plays: linear, as the envelope of what is left is not
    // (the envelope of noise, or of sidebands with no carrier under them,
    // has twice their bandwidth and their harmonics). It tracks what is
    // left with a phase detector limited to the sine, so a carrier coming
    // back finds it near its phase. Once something arrives (the crest
    // jumps), or where the loop let go over an arrival or half a turn off
    // its carrier, the envelope plays, as while unlocked from the start.
    if (wasLocked)
        lock.letPlays = playsOn;
    float was = v.real();
    if (lock.share > 0.0f || lock.letPlays) {
        if (wasLocked)
            lock.let = pll;
        const cf w = lock.let.mixDown(x);
        if (!wasLocked)
            was = w.real();
        if (lock.letPlays)
            lock.let.step(m > 0.0f ? w.imag() / m : 0.0f);
        else
            lock.let.coast();
    }
    // the phase as it is, so the output is the envelope (as AM's), and the
    // frequency from how it turns
    pll.acquire(PhaseLoop::phaseOf(x), m > 0.0f ? g.acquireGain * v.imag() / m : 0.0f);
    lock.heard += g.aLock * (pll.frequency() - lock.heard);
    lock.reach += g.searchWidens;
    if (lock.letPlays) {
        lock.share = 0.0f;
        return was;
    }
    return crossed(lock, g, false, was, m);
}

// The loop's output of channel sample x of magnitude m. kTracking: at the
// last sample the loop held its carrier, had held it past kHeldMs and did
// not coast (nearly every sample of a station received), which leaves the
// transitions' tests out.
template <bool kTracking>
SOLKAT_INLINE_LANES float detectOne(const Gains& g, PhaseLoop& pll, Lock& lock, cf x, float m)
{
    const cf v = pll.mixDown(x);
    const bool wasLocked = kTracking || lock.locked;
    // (a carrier held, its output wholly the in-phase one, and no arrival
    // coasted over: what a let-go leaves plays on at its phase)
    const bool playsOn = kTracking
                         || ((lock.heldFor == g.heldLong || lock.overLet) && lock.share >= 1.0f
                             && !(lock.coasting && lock.arrived));
    const float re2 = v.real() * v.real(), im2 = v.imag() * v.imag();
    lock.means += g.aLock * (Float4{v.real(), v.imag(), re2 - im2, re2 + im2} - lock.means);
    const float r = lock.means[0], r2 = r * r, held2 = r2 + lock.means[1] * lock.means[1];
    lock.locked = judgeLock<kTracking>(lock, g.aLock, v, m, r2, held2);
    // what the acquisition found beyond the reach is not the carrier lost
    if (lock.locked && !wasLocked && lock.searching && std::fabs(lock.heard - lock.lostAt) > lock.reach)
        lock.locked = false;
    if (!kTracking && lock.locked && lock.heldFor < g.heldLong && ++lock.heldFor == g.heldLong)
        pll.setBandwidth(g.track); // pulled in: track narrow
    if (wasLocked != lock.locked) {
        // (a lock that did not last held no carrier of its own)
        if (!lock.locked && lock.heldFor == g.heldLong) {
            lock.searching = true;
            lock.lostAt = lock.heard = lock.steady;
            lock.reach = g.searchFrom;
        }
        if (lock.locked)
            pll.setBandwidth(g.pullIn);
        if (!kTracking) // (a lock held long lets go with it unread)
            lock.overLet = lock.locked && lock.letPlays;
        lock.heldFor = 0;
    }
    lock.coasting = judgeCoast<kTracking>(lock, pll, g.aLock, m, held2);
    if (lock.coasting) {
        // over a carrier faded under its sidebands, the in-phase output
        // at the carrier's phase as the loop follows it, which keeps them
        // linear; over something that arrived, the envelope, as while
        // unlocked, the loop held at its phase: what is not the carrier's
        // plays as AM plays it (the in-phase output would play another
        // carrier at its full level, the audio's carrier taking it for a
        // step, or a new station at a phase and frequency the loop never
        // held), and the loop plays on at the carrier's phase once it has
        // gone
        if (lock.arrived) {
            pll.coast();
            lock.share = 0.0f; // what arrived is a jump of its own
            if (!kTracking)
                lock.letPlays = false;
            return m;
        }
        const float share = kCoastAt * kCoastAt * held2 / (lock.crest * lock.crest);
        pll.coastTurning(PhaseLoop::phaseOf(cf{lock.means[0], lock.means[1]}) * g.coastFollows * std::min(1.0f, share));
        return kTracking ? v.real() : toInPhase(lock, g, x, v.real(), m);
    }
    if (lock.locked) {
        // the quadrature output against the carrier's level, no more
        // than the sample's own: linear for a sample weaker than the
        // carrier (a negative envelope counts as it is), the sine of its
        // phase for one stronger (static or another carrier moves the
        // loop no more than a phase detector's would). While the
        // output's power keeps to the in-phase axis and the carrier is a
        // fair share of it, the error is Im(v) (c + Re v) / 2p^2 instead
        // (c the carrier, p the larger of it and |x|): the same for a
        // sample near the carrier, and for sidebands that paths fade
        // apart from it a Costas loop's pull towards their common axis.
        // Noise or another carrier (power off that axis) keeps the
        // plain error: against a stronger carrier the weighted one's
        // mean vanishes and the loop would drift onto it. (c^2 is r^2
        // for a carrier in phase, else 0: never over a share of the power,
        // which is never negative.)
        if (keepsToAxis(lock) && r > 0.0f && r2 > kCarrierShare * lock.means[kPowerLane]) {
            const float p = std::max(m, r);
            pll.step(p > 0.0f ? v.imag() * (r + v.real()) / (2.0f * p * p) : 0.0f);
        } else {
            const float p = std::max(m, std::max(r, 0.0f));
            pll.step(p > 0.0f ? v.imag() / p : 0.0f);
        }
        return kTracking ? v.real() : toInPhase(lock, g, x, v.real(), m);
    }
    // (half a turn off its carrier: the mean output negative and a fair
    // share of the power; where the carrier ended, the mean left is the
    // noise's, of either sign, and what is left plays on)
    const bool opposite = r < 0.0f && r2 > kCarrierShare * lock.means[kPowerLane];
    return unlocked(g, pll, lock, x, m, v, wasLocked, playsOn && !opposite);
}

// m : the magnitudes of x's n samples. Its own pass, which runs several
// samples at a time (the loop runs one at a time).
SOLKAT_AVX2_CLONE
void magnitudes(const cf* x, size_t n, float* m)
{
    const float* xy = reinterpret_cast<const float*>(x);
    for (size_t i = 0; i < n; ++i)
        m[i] = std::sqrt(xy[2 * i] * xy[2 * i] + xy[2 * i + 1] * xy[2 * i + 1]);
}

// The loop's outputs from x[i] on (magnitudes m) while it holds its
// carrier and does not coast, up to x[n - 1]; returns the index after the
// last it gave. A function of its own, so that the state it moves keeps to
// registers, and cloned for AVX2 (whose three-operand forms spare the copies
// of operands; it has no fused multiply-add, so the sums are as rounded as
// they are without it).
SOLKAT_AVX2_CLONE
size_t track(Gains g, PhaseLoop& loop, Lock& state, const cf* x, const float* m, float* y, size_t i, size_t n)
{
    // the state in locals, which the stores of the outputs leave alone
    PhaseLoop pll = loop;
    Lock lock = state;
    do {
        y[i] = detectOne<true>(g, pll, lock, x[i], m[i]);
        ++i;
    } while (i < n && lock.locked && !lock.coasting);
    loop = pll;
    state = lock;
    return i;
}

void detectSync(solkat_amdet q, const cf* x, size_t n, float* y)
{
    float* envelope = q->envelope.data();
    magnitudes(x, n, envelope);
    PhaseLoop pll = q->pll;
    Lock lock = q->lock;
    for (size_t i = 0; i < n;) {
        if (lock.locked && !lock.coasting && lock.heldFor == q->gains.heldLong && lock.share >= 1.0f) {
            i = track(q->gains, pll, lock, x, envelope, y, i, n);
        } else {
            y[i] = detectOne<false>(q->gains, pll, lock, x[i], envelope[i]);
            ++i;
        }
    }
    q->pll = pll;
    q->lock = lock;
    q->envelopeCount = n;
}

// Keeps x's n channel samples for the coherence.
void keep(solkat_amdet q, const cf* x, size_t n)
{
    const size_t size = q->kept.size();
    for (size_t i = 0; i < n;) {
        const size_t at = static_cast<size_t>(q->channelDone) & (size - 1), k = std::min(n - i, size - at);
        std::copy(x + i, x + i + k, q->kept.begin() + static_cast<ptrdiff_t>(at));
        i += k;
        q->channelDone += static_cast<int64_t>(k);
    }
}

// The channel's coherence over audio samples [from, to] (counted from the
// start, as the carrier's trackers count their inputs): over the channel
// samples the audio's resampler places them at, as many of them as are
// kept; 1 over too few to tell.
float coherenceOver(void* context, int64_t from, int64_t to)
{
    const auto* q = static_cast<const solkat_amdet_s*>(context);
    const size_t size = q->kept.size(), mask = size - 1, longest = q->lags[kLagCount - 1];
    const auto place = [&](int64_t k) {
        return static_cast<int64_t>(std::floor(q->audioAt + static_cast<double>(k) * q->channelPerAudio));
    };
    const int64_t last = std::min(place(to), q->channelDone - 1);
    const int64_t first = std::max({place(from), q->channelDone - static_cast<int64_t>(size - longest),
                                    static_cast<int64_t>(longest)});
    if (last - first < static_cast<int64_t>(4 * longest))
        return 1.0f;
    double power = 0.0, re[kLagCount] = {}, im[kLagCount] = {};
    for (int64_t i = first; i <= last; ++i) {
        const cf v = q->kept[static_cast<size_t>(i) & mask];
        power += std::norm(v);
        for (size_t k = 0; k < kLagCount; ++k) {
            // x times the conjugate of the sample a lag before
            const cf w = q->kept[static_cast<size_t>(i - static_cast<int64_t>(q->lags[k])) & mask];
            re[k] += v.real() * w.real() + v.imag() * w.imag();
            im[k] += v.imag() * w.real() - v.real() * w.imag();
        }
    }
    double most = 0.0;
    for (size_t k = 0; k < kLagCount; ++k)
        most = std::max(most, re[k] * re[k] + im[k] * im[k]);
    return power > 0.0 ? static_cast<float>(std::sqrt(most) / power) : 1.0f;
}

}

void solkat_amdet_detect(solkat_amdet q, const cf* x, size_t n, float* y)
{
    if (!q)
        return;
    keep(q, x, n);
    if (q->sync)
        detectSync(q, x, n, y);
    else
        magnitudes(x, n, y);
}

void solkat_amdet_level(solkat_amdet q, float* audio, size_t na)
{
    if (!q)
        return;
    na = std::min(na, q->levels.size());
    // SAM's level from the carrier's magnitude, which stays while the
    // loop slips or loses a carrier gone under the noise (the audio's own
    // carrier then need give no level)
    const bool fromEnvelope =
        q->sync && solkat_resamp_execute(q->envelopeAudio, q->envelope.data(), q->envelopeCount, q->envelopeOut.data()) == na;
    // (the envelope beside the audio: its falls are judged against the
    // carrier the envelope shows, which a selective fade does not take
    // from under the sidebands)
    solkat_carrier_execute(q->audioCarrier, audio, fromEnvelope ? nullptr : q->levels.data(), na,
                           fromEnvelope ? q->envelopeOut.data() : nullptr, &q->coherence);
    if (fromEnvelope)
        solkat_carrier_level(q->levelCarrier, q->envelopeOut.data(), q->levels.data(), na, &q->coherence);
    q->envelopeCount = 0;
}

const float* solkat_amdet_levels(solkat_amdet q)
{
    return q ? q->levels.data() : nullptr;
}

}
