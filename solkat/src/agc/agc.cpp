#include "agc/agc.h"

#include <algorithm>
#include <cmath>

#include "common/calibration.h"
#include "demod/highpass.h"

namespace solkat {

namespace {
constexpr double kStepMs = 1.0;        // gain computer period
constexpr int kWindowSteps = 10;       // peak window and audio delay [steps]
constexpr double kAttackMs = 2.0;
constexpr double kHangMs = 500.0;
// The gain rises at most this much in the decay time, at a steady pace in
// dB, as the charge of a receiver's AGC detector runs down: a carrier that
// goes lifts the hiss no faster, and one that fades is followed as long as
// it fades slower.
constexpr double kDecayRiseDb = 60.0;
// Keyed, the steps of the key nearest the audio going out that the gain is
// taken from: the key is the carrier's level beside the audio, smooth and
// without lag, so it needs no look-ahead of its own, and a gain taken from
// further ahead would fall before a fading carrier does.
constexpr int kKeySteps = 2;
// a level down to this far below the one the gain is for is one it holds:
// the hang starts again from it
constexpr double kHoldingDb = 1.0;
constexpr float kTiny = 1e-12f;
// The level the programme goes out at (the gain, keyed times how far the
// carrier has fallen) follows a fade no faster than this [dB/ms] (a deep
// fade at a few hertz falls some 0.3 dB/ms); what the cut still rings with
// falls only with a faster fall (a stronger signal, a carrier stepping
// down), so a gain that rides a fade or bass does not modulate the ringing.
constexpr double kCutFollowsDbPerMs = 1.0;
// Keyed, the carrier's level as the cut's ringing follows it falls no
// faster than this [dB/ms]: the level steps down within a sample, and the
// ringing taken down with it in one would be a click; over a fifth of a
// millisecond for each dB it plays nothing above the audio's band.
constexpr double kCutKeyFallsDbPerMs = 5.0;
// What the cut settles on after a start: the audio's next 40 ms, two and
// a half periods of the lowest bass a programme has (60 Hz) and four of
// the cut's own slowest ringing
constexpr double kCutAheadMs = 40.0;
}

struct solkat_agc_s {
    AgcParams p;
    size_t step = 1;                   // samples per step
    std::vector<float> delay;          // kWindowSteps + 1 steps of audio
    size_t delayPos = 0;
    float stepPeak = 0.0f;
    size_t stepFill = 0;
    float peaks[kWindowSteps] = {}; // the audio's
    // keyed: the key's peaks, and the key's of the step
    float keyPeaks[kWindowSteps] = {};
    float stepKeyPeak = 0.0f;
    int peakPos = 0;
    double gainDb = 0.0;
    float gainFrom = 1.0f, gainTo = 1.0f;
    double hangLeftMs = 0.0;
    int startSteps = 0; // steps still taking the window's gain at once after a start
    double headroomDb = 0.0; // the audio's level below the one it is judged at (AGC on)
    int rate = 0;
    solkat_highpass cut = nullptr; // the audio's cut below its band, after the gain; NULL: none
    float cutFollows = 1.0f; // the least ratio of the level from one sample to the next that leaves the cut's ringing alone
    float cutLevel = 0.0f;   // the level of the last sample through the cut; 0: none since a start
    // Keyed, how far the carrier's level has fallen, while the gain held, by
    // the step going out's start and end (its rises left out: the gain
    // follows them, as the audio it levels does not); the level the cut's
    // ringing follows is the gain times it. The key at each of the last
    // steps' ends, the carrier's level as the ringing follows it (its falls
    // spread over kCutKeyFallsDbPerMs, up to full scale at the gain, where
    // the audio is clipped before the cut), and that of the step before.
    float keyFallenFrom = 1.0f, keyFallenTo = 1.0f;
    float stepKeys[kWindowSteps + 1] = {};
    int stepKeyPos = 0;
    float cutKey = 0.0f, cutKeyBefore = 0.0f;
    float cutKeyFalls = 1.0f; // the least ratio of cutKey from one step to the next
    double cutFadesDbPerMs = 0.0; // how fast the cut's ringing dies away, its slowest part
    // After a start: the samples of the emptied delay still to go out
    // (zeros, left out of the cut), and whether the cut was settled on the
    // audio ahead, at unit gain: its state then takes the level the first
    // sample goes out at.
    size_t cutQuiet = 0;
    bool cutSettled = false;
};

AgcParams agcParamsFrom(int32_t on, int32_t hang, int64_t thresholdDb, int64_t manualDb, int64_t slopeDb,
                        int64_t decayMs)
{
    AgcParams p;
    p.on = on != 0;
    p.hang = hang != 0;
    p.thresholdDbm = static_cast<double>(std::clamp<int64_t>(thresholdDb, -160, 0));
    p.manualDb = static_cast<double>(std::clamp<int64_t>(manualDb, 0, 100));
    p.slopeDb = static_cast<double>(std::clamp<int64_t>(slopeDb, 0, 40));
    p.decayMs = static_cast<double>(std::clamp<int64_t>(decayMs, 20, 5000));
    return p;
}

solkat_agc solkat_agc_create(int rate, const AgcParams& p)
{
    if (rate <= 0)
        return nullptr;
    auto* q = new solkat_agc_s;
    q->p = p;
    q->rate = rate;
    q->step = std::max<size_t>(1, static_cast<size_t>(rate * kStepMs / 1000.0));
    q->cutFollows = static_cast<float>(std::pow(10.0, -kCutFollowsDbPerMs * kStepMs / 20.0 / q->step));
    q->cutKeyFalls = static_cast<float>(std::pow(10.0, -kCutKeyFallsDbPerMs * kStepMs / 20.0));
    q->delay.assign(q->step * (kWindowSteps + 1), 0.0f);
    q->gainDb = p.on ? 0.0 : p.manualDb;
    q->gainFrom = q->gainTo = static_cast<float>(std::pow(10.0, q->gainDb / 20.0));
    return q;
}

void solkat_agc_destroy(solkat_agc q)
{
    if (q)
        solkat_highpass_destroy(q->cut);
    delete q;
}

bool solkat_agc_set_cut(solkat_agc q, double cornerHz)
{
    if (!q)
        return false;
    solkat_highpass_destroy(q->cut);
    q->cut = nullptr;
    if (cornerHz > 0.0) {
        q->cut = solkat_highpass_create(cornerHz, q->rate);
        q->cutFadesDbPerMs = 80.0 / (1000.0 * solkat_highpass_settle_seconds_at(cornerHz));
    }
    return cornerHz <= 0.0 || q->cut;
}

void solkat_agc_set(solkat_agc q, const AgcParams& p)
{
    if (!q)
        return;
    if (p.on && !q->p.on) {
        // takes over from the gain the audio has: from there it moves as for
        // a change of level, never from a gain the audio did not have
        q->gainDb = 20.0 * std::log10(std::max(q->gainTo, kTiny)) - q->headroomDb;
        q->hangLeftMs = 0.0;
    }
    q->p = p;
}

double solkat_agc_settle_ms(solkat_agc q)
{
    return q ? q->p.decayMs + (q->p.hang ? kHangMs : 0.0) : 0.0;
}

double solkat_agc_gain_db(solkat_agc q)
{
    return q ? q->gainDb : 0.0;
}

void solkat_agc_set_headroom(solkat_agc q, double db)
{
    if (!q || !std::isfinite(db))
        return;
    q->headroomDb = std::max(db, 0.0);
    if (q->p.on)
        q->gainFrom = q->gainTo = static_cast<float>(std::pow(10.0, (q->gainDb + q->headroomDb) / 20.0));
}

namespace {

// The gain that puts a signal of `levelDbm` at its output level.
double wantedGainDb(const AgcParams& p, double levelDbm)
{
    const double level = std::max(levelDbm, p.thresholdDbm);
    const double outDbfs = kAgcTargetDbfs + p.slopeDb * (level - p.thresholdDbm) / 100.0;
    return outDbfs - (level - kDbmAtFullScale);
}

// Once per step: the new gain from the peak of the last window.
void updateGain(solkat_agc q)
{
    q->peaks[q->peakPos] = q->stepPeak;
    q->keyPeaks[q->peakPos] = q->stepKeyPeak;
    q->peakPos = (q->peakPos + 1) % kWindowSteps;
    q->stepPeak = q->stepKeyPeak = 0.0f;
    const AgcParams& p = q->p;
    const bool instant = q->startSteps > 0;
    if (instant)
        --q->startSteps;
    double g;
    if (!p.on) {
        g = p.manualDb;
        q->hangLeftMs = 0.0;
    } else {
        float peak = *std::max_element(std::begin(q->peaks), std::end(q->peaks));
        // while the window fills, its newest steps are all the key there is
        for (int k = 0; k < (instant ? kWindowSteps : kKeySteps); ++k)
            peak = std::max(peak, q->keyPeaks[(q->peakPos + k) % kWindowSteps]);
        const double want = wantedGainDb(p, std::log(std::max(peak, kTiny)) * (20.0 / M_LN10) + q->headroomDb + kDbmAtFullScale);
        g = q->gainDb;
        if (instant) {
            // the window fills: its level so far is the best there is
            g = want;
        } else if (want < g) {
            g += (want - g) * (1.0 - std::exp(-kStepMs / kAttackMs));
            q->hangLeftMs = p.hang ? kHangMs : 0.0;
        } else if (p.hang && want < g + kHoldingDb) {
            q->hangLeftMs = kHangMs;
        } else if (q->hangLeftMs > 0.0) {
            q->hangLeftMs -= kStepMs;
        } else {
            g = std::min(want, g + kDecayRiseDb * kStepMs / p.decayMs);
        }
    }
    q->gainDb = g;
    q->gainFrom = q->gainTo;
    // exp and log in place of pow and log10: cheaper, and as exact as the float the gain goes out as
    q->gainTo = static_cast<float>(std::exp((g + (p.on ? q->headroomDb : 0.0)) * (M_LN10 / 20.0)));
    if (instant)
        q->gainFrom = q->gainTo;
}

// Whether the gain holds while the cut rings: off, in its hang, or rising
// (at its decay pace) slower than the ringing dies away. Where it rises
// faster, it lifts the programme after a carrier's fall back over the
// ringing, which goes on with it; where it holds, the programme after the
// fall plays under the ringing of what came before, unless that falls too.
bool heldUnderRinging(solkat_agc q)
{
    return !q->p.on || q->p.hang || kDecayRiseDb / q->p.decayMs < q->cutFadesDbPerMs;
}

// Keyed, once per step, after updateGain: how far the carrier's level has
// fallen, while the gain held, by the end of the step going out next, from
// the key at its start (the last input sample of the step the delay's
// length before), so a fall is followed within a step after it goes out,
// never before.
void followKey(solkat_agc q, float lastKey)
{
    q->stepKeys[q->stepKeyPos] = lastKey;
    if (++q->stepKeyPos == kWindowSteps + 1)
        q->stepKeyPos = 0;
    const float atStart = q->stepKeys[q->stepKeyPos]; // the oldest
    q->cutKey = std::max(std::max(atStart, kTiny), q->cutKey * q->cutKeyFalls);
    const float k = q->cutKey * q->gainTo > 1.0f ? 1.0f / q->gainTo : q->cutKey;
    q->keyFallenFrom = q->keyFallenTo;
    if (k < q->cutKeyBefore && heldUnderRinging(q)) {
        q->keyFallenTo *= k / q->cutKeyBefore;
        if (q->keyFallenTo < 1e-10f) {
            // kept in range: the cut compares levels as ratios only
            q->keyFallenFrom *= 1e10f;
            q->keyFallenTo *= 1e10f;
            q->cutLevel *= 1e10f;
        }
    }
    q->cutKeyBefore = k;
}

}

void solkat_agc_start(solkat_agc q)
{
    if (!q)
        return;
    std::fill(q->delay.begin(), q->delay.end(), 0.0f);
    q->delayPos = 0;
    q->stepPeak = q->stepKeyPeak = 0.0f;
    q->stepFill = 0;
    std::fill(std::begin(q->peaks), std::end(q->peaks), 0.0f);
    std::fill(std::begin(q->keyPeaks), std::end(q->keyPeaks), 0.0f);
    q->peakPos = 0;
    q->hangLeftMs = 0.0;
    q->startSteps = kWindowSteps;
    q->cutLevel = 0.0f;
    q->keyFallenFrom = q->keyFallenTo = 1.0f;
    std::fill(std::begin(q->stepKeys), std::end(q->stepKeys), 0.0f);
    q->stepKeyPos = 0;
    q->cutKey = q->cutKeyBefore = 0.0f;
    solkat_highpass_reset(q->cut);
    q->cutQuiet = q->delay.size();
    q->cutSettled = false;
}

size_t solkat_agc_cut_ahead(solkat_agc q)
{
    return q && q->cut ? static_cast<size_t>(std::ceil(kCutAheadMs / 1000.0 * q->rate)) : 0;
}

void solkat_agc_settle_cut(solkat_agc q, const float* ahead, size_t n)
{
    if (!q || !q->cut)
        return;
    solkat_highpass_settle_before(q->cut, ahead, n);
    q->cutSettled = true;
}

size_t solkat_agc_delay(solkat_agc q)
{
    return q ? q->delay.size() : 0;
}

namespace {

// The largest of `peak` and the n samples' magnitudes, in eight lanes: a
// running maximum of one would wait on itself.
float peakOf(const float* __restrict x, size_t n, float peak)
{
    float lane[8];
    std::fill(std::begin(lane), std::end(lane), peak);
    size_t j = 0;
    for (; j + 8 <= n; j += 8)
        for (int l = 0; l < 8; ++l)
            lane[l] = std::max(lane[l], std::fabs(x[j + l]));
    for (; j < n; ++j)
        lane[0] = std::max(lane[0], std::fabs(x[j]));
    return *std::max_element(std::begin(lane), std::end(lane));
}

// The gain of sample j of a step that goes from `from` to `to`.
inline float gainAt(float from, float to, size_t j, float inv)
{
    // (a step's samples count in an int: converting one to a float takes
    // one instruction, eight at a time)
    return from + (to - from) * static_cast<float>(static_cast<int32_t>(j)) * inv;
}

// The cut over a span of audio from sample `fill` of a step over which the
// level the programme goes out at (the gain, keyed times how far the
// carrier has fallen) goes from `from` to `to`. What it still rings with of
// the audio before falls, sample by sample, as that level falls faster than
// it follows a fade, as if that audio had come at the level now (the hiss a
// gone carrier lifted does not ring on over the carrier that comes back,
// nor the bass of a carrier that stepped down, the gain held, over the
// programme it sends after), and stays as it was as the level rises (the
// ringing of a carrier that went is not lifted with the hiss after it).
// Taken down by a whole step's fall at once, the ringing would jump
// against the samples still at the level before it.
void cutSpan(solkat_agc_s& q, float* y, size_t n, size_t fill, float inv, float from, float to)
{
    const float first = gainAt(from, to, fill, inv), last = gainAt(from, to, fill + n - 1, inv);
    const float before = n > 1 ? gainAt(from, to, fill + n - 2, inv) : q.cutLevel;
    // a linear fall is steepest, as a ratio, at its last sample
    const bool follows = (q.cutLevel <= 0.0f || first >= q.cutFollows * q.cutLevel) && last >= q.cutFollows * before;
    if (follows) {
        solkat_highpass_execute(q.cut, y, n);
    } else {
        for (size_t j = 0; j < n; ++j) {
            const float level = gainAt(from, to, fill + j, inv);
            if (q.cutLevel > 0.0f && level < q.cutFollows * q.cutLevel)
                solkat_highpass_scale(q.cut, level / (q.cutFollows * q.cutLevel));
            solkat_highpass_execute(q.cut, y + j, 1);
            q.cutLevel = level;
        }
    }
    q.cutLevel = last;
    for (size_t j = 0; j < n; ++j)
        y[j] = std::clamp(y[j], -1.0f, 1.0f);
}

// The samples up to the next step (or the delay's wrap): the detector reads
// them (keyed, the larger of the carrier and the audio: the carrier's level
// while it is there, what is left when it fades, drops out or is
// overmodulated), and the delayed audio goes out at the gain.
template <bool Keyed>
void run(solkat_agc q, float* x, const float* key, size_t n)
{
    if (!q)
        return;
    const size_t len = q->delay.size();
    const float inv = 1.0f / static_cast<float>(q->step);
    float* __restrict delay = q->delay.data();
    size_t i = 0;
    while (i < n) {
        const size_t fill = q->stepFill, pos = q->delayPos;
        const size_t span = std::min({n - i, q->step - fill, len - pos});
        const float from = q->gainFrom, to = q->gainTo;
        float* __restrict y = x + i;
        q->stepPeak = peakOf(y, span, q->stepPeak);
        if constexpr (Keyed)
            q->stepKeyPeak = peakOf(key + i, span, q->stepKeyPeak);
        for (size_t j = 0; j < span; ++j) {
            const float out = delay[pos + j];
            delay[pos + j] = y[j];
            // gain moves linearly across the step, so it has no steps itself
            y[j] = std::clamp(out * gainAt(from, to, fill + j, inv), -1.0f, 1.0f);
        }
        if (q->cut) {
            const size_t quiet = std::min(span, q->cutQuiet);
            q->cutQuiet -= quiet;
            const float levelFrom = from * q->keyFallenFrom, levelTo = to * q->keyFallenTo;
            if (quiet < span && q->cutSettled) {
                q->cutSettled = false;
                q->cutLevel = gainAt(levelFrom, levelTo, fill + quiet, inv);
                solkat_highpass_scale(q->cut, q->cutLevel);
            }
            if (quiet < span)
                cutSpan(*q, y + quiet, span - quiet, fill + quiet, inv, levelFrom, levelTo);
        }
        q->delayPos = pos + span == len ? 0 : pos + span;
        q->stepFill = fill + span;
        i += span;
        if (q->stepFill == q->step) {
            q->stepFill = 0;
            updateGain(q);
            if constexpr (Keyed)
                followKey(q, key[i - 1]);
        }
    }
}

}

void solkat_agc_execute(solkat_agc q, float* x, size_t n)
{
    run<false>(q, x, nullptr, n);
}

void solkat_agc_execute_keyed(solkat_agc q, float* x, const float* key, size_t n)
{
    run<true>(q, x, key, n);
}

}
