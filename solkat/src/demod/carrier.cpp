#include "demod/carrier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "common/lanes.h"

namespace solkat {

namespace {
constexpr double kConfirmMs = 20.0;     // how long a step is watched before it counts (< kCarrierAheadMs)
constexpr double kPeakAttackMs = 1.0;
constexpr double kPeakReleaseMs = 500.0;
constexpr float kStepOverPeak = 2.0f;   // a rise past this many times the crests may be a step up
constexpr float kStepHeld = 0.5f;       // ... which at least this part of the watch keeps
constexpr float kFallUnder = 0.25f;     // a fall under this part of the carrier may be a step down
constexpr float kFallBelow = 0.5f;      // ... which nearly all the watch keeps under this part
constexpr float kFallHeld = 0.9f;
// a shorter stretch was a gap if half of it lay under this part (a trough
// of full-depth modulation spends a third of its time under half the
// carrier there)
constexpr float kGapUnder = 1.0f / 16.0f;
// After a step up the level is the envelope's own where that is higher,
// for this long: the channel filter's ringing rides on the new carrier.
constexpr double kRingMs = 5.0;
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

enum class Watch : uint8_t { None, Rise, Fall };

// The smoother's state: a two-pole state-variable low-pass, or the plain
// mean of the envelope while it starts.
struct Smooth {
    double ic1 = 0.0, ic2 = 0.0;
    double sum = 0.0;
    uint32_t count = 0;
    bool warm = true;
    double value = 0.0;
};
}

struct solkat_carrier_s {
    uint32_t ahead = 1, watchLength = 1, ringLength = 1;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0; // the low-pass at its corner
    float aPeak = 0.0f, peakRelease = 0.0f;
    // rings of ahead + 1 samples, by the input's index: the envelope, the
    // carrier's level, and a carrier of its own where a gap has one (NaN
    // elsewhere)
    std::vector<float> env, level, gapDc;

    bool prime = true;
    uint32_t pos = 0;     // ring slot of input n
    int64_t n = -1;       // index of the last input
    Smooth s;
    float peak = 0.0f;    // the envelope's crests
    int64_t segStart = 0; // the first sample of the carrier since the last step
    int64_t ringEnd = 0;  // a step up's ringing ends before this sample
    int64_t gapEnd = 0;   // no sample from this one on has a gap's carrier
    // a watch: the carrier before it and the smoother as it was, the
    // level it compares with, and what it has seen
    Watch watch = Watch::None;
    Smooth before;
    float frozen = 0.0f, threshold = 0.0f;
    int64_t watchStart = 0;
    uint32_t age = 0, held = 0, gapCount = 0, gapLow = 0;
    double watchSum = 0.0, gapSum = 0.0;
};

solkat_carrier solkat_carrier_create(double rate)
{
    if (!(rate > 0.0) || !std::isfinite(rate))
        return nullptr;
    auto* q = new solkat_carrier_s;
    q->ahead = std::max<uint32_t>(2, static_cast<uint32_t>(std::lround(kCarrierAheadMs * rate / 1000.0)));
    q->ringLength = std::max<uint32_t>(1, static_cast<uint32_t>(std::lround(kRingMs * rate / 1000.0)));
    q->watchLength = std::clamp<uint32_t>(static_cast<uint32_t>(std::lround(kConfirmMs * rate / 1000.0)), 1, q->ahead - 1);
    // a Butterworth low-pass whose delay at 0 Hz, sqrt(2) / (2 pi fc), is the reading ahead
    const double corner = std::sqrt(2.0) / (2.0 * M_PI * q->ahead / rate);
    const double g = std::tan(M_PI * std::min(corner / rate, 0.25));
    const double k = std::sqrt(2.0);
    q->a1 = 1.0 / (1.0 + g * (g + k));
    q->a2 = g * q->a1;
    q->a3 = g * q->a2;
    q->aPeak = static_cast<float>(1.0 - std::exp(-1000.0 / (kPeakAttackMs * rate)));
    q->peakRelease = static_cast<float>(std::exp(-1000.0 / (kPeakReleaseMs * rate)));
    q->env.assign(q->ahead + 1, 0.0f);
    q->level.assign(q->ahead + 1, 0.0f);
    q->gapDc.assign(q->ahead + 1, kNone);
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

void startAt(solkat_carrier q, float in)
{
    q->prime = false;
    std::fill(q->env.begin(), q->env.end(), in);
    std::fill(q->level.begin(), q->level.end(), in);
    std::fill(q->gapDc.begin(), q->gapDc.end(), kNone);
    q->pos = 0;
    q->n = -1;
    q->s = Smooth{};
    q->s.value = in;
    q->peak = std::max(in, 0.0f);
    q->segStart = q->ringEnd = q->gapEnd = 0;
    q->watch = Watch::None;
}

// The ring slot of input m (within the ring of input n).
uint32_t slotOf(const solkat_carrier_s& c, int64_t m)
{
    const auto back = static_cast<uint32_t>(c.n - m);
    return back > c.pos ? c.pos + c.ahead + 1 - back : c.pos - back;
}

// Input m plays at a carrier of its own, dc.
void setGap(solkat_carrier_s& c, int64_t m, float dc)
{
    c.gapDc[slotOf(c, m)] = dc;
    c.gapEnd = std::max(c.gapEnd, m + 1);
}

// One step of the low-pass once it has started.
inline void lowPass(double a1, double a2, double a3, double& ic1, double& ic2, double& value, float in)
{
    const double v3 = in - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    value = v2;
}

void smooth(const solkat_carrier_s& c, Smooth& s, float in)
{
    if (s.warm) {
        s.sum += in;
        s.value = s.sum / ++s.count;
        if (s.count >= c.ahead) {
            s.warm = false;
            s.ic1 = 0.0;
            s.ic2 = s.value;
        }
        return;
    }
    lowPass(c.a1, c.a2, c.a3, s.ic1, s.ic2, s.value, in);
}

void startWatch(solkat_carrier_s& c, Watch w, float threshold)
{
    c.watch = w;
    c.before = c.s;
    c.frozen = static_cast<float>(c.s.value);
    c.threshold = threshold;
    c.watchStart = c.n;
    c.age = c.held = c.gapCount = c.gapLow = 0;
    c.watchSum = c.gapSum = 0.0;
}

// A step: the carrier starts again from its edge (where the envelope
// crosses the middle between the old carrier and the new for good: the
// watch may start on the channel filter's ringing before a rise, or under
// way down a fall), and what is not yet out before it keeps the carrier it
// had (before an earlier step not yet out, that step's).
void confirm(solkat_carrier_s& c)
{
    const bool rise = c.watch == Watch::Rise;
    const float mid = 0.5f * (c.frozen + static_cast<float>(c.watchSum / c.age));
    auto past = [&](int64_t m) {
        const float v = c.env[slotOf(c, m)];
        return rise ? v > mid : v < mid;
    };
    const int64_t first = std::max(c.n - c.ahead + 1, c.segStart);
    int64_t edge = c.watchStart;
    while (edge > first && past(edge - 1))
        --edge;
    while (edge < c.n && !past(edge))
        ++edge;
    for (int64_t m = std::max(c.n - c.ahead, c.segStart); m < edge; ++m)
        c.level[slotOf(c, m)] = c.frozen;
    // the edge itself, between both carriers' envelopes, plays as silence:
    // against either carrier it would be a click of half the step
    const float lo = 2.0f * std::min(c.frozen, mid), hi = 0.75f * std::max(c.frozen, 2.0f * mid - c.frozen);
    auto between = [&](int64_t m) {
        const float v = c.env[slotOf(c, m)];
        return v > lo && v < hi;
    };
    for (int64_t m = edge - 1; m >= std::max(c.n - c.ahead, c.segStart) && between(m); --m)
        setGap(c, m, c.env[slotOf(c, m)]);
    for (int64_t m = edge; m <= c.n && between(m); ++m)
        setGap(c, m, c.env[slotOf(c, m)]);
    c.segStart = edge;
    c.ringEnd = rise ? edge + c.ringLength : c.ringEnd;
    c.s = Smooth{};
    c.peak = 0.0f;
    for (int64_t m = edge; m <= c.n; ++m) {
        const float v = c.env[slotOf(c, m)];
        c.s.sum += v;
        c.peak = std::max(c.peak, v);
    }
    c.s.count = static_cast<uint32_t>(c.n - edge + 1);
    c.s.value = c.s.sum / c.s.count;
    c.watch = Watch::None;
}

// Not a step. A click, or a gap the carrier came back from, leaves the
// carrier as it was; a gap (with its edges, down to half the carrier)
// plays at its own mean.
void dismiss(solkat_carrier_s& c)
{
    const bool gap = c.watch == Watch::Fall && c.gapCount > 0 && 2 * c.gapLow >= c.gapCount;
    if (gap) {
        int64_t from = c.watchStart;
        double sum = c.gapSum;
        while (from > std::max(c.n - c.ahead, c.segStart) && c.env[slotOf(c, from - 1)] < c.threshold)
            sum += c.env[slotOf(c, --from)];
        const int64_t to = c.watchStart + c.gapCount;
        const auto mean = static_cast<float>(sum / static_cast<double>(to - from));
        for (int64_t m = from; m < to; ++m)
            setGap(c, m, mean);
    }
    if (gap || c.watch == Watch::Rise)
        c.s = c.before;
    c.watch = Watch::None;
}

void watchSample(solkat_carrier_s& c, float in)
{
    ++c.age;
    c.watchSum += in;
    float keep;
    if (c.watch == Watch::Rise) {
        c.held += in > c.threshold;
        keep = kStepHeld;
    } else {
        // the gap: the run under the threshold from the watch's start
        if (in < c.threshold) {
            ++c.held;
            if (c.gapCount + 1 == c.age) {
                c.gapCount = c.age;
                c.gapSum += in;
                c.gapLow += in < kGapUnder * c.frozen;
            }
        }
        keep = kFallHeld;
    }
    if (static_cast<float>(c.age - c.held) > (1.0f - keep) * static_cast<float>(c.watchLength))
        dismiss(c);
    else if (c.age == c.watchLength)
        confirm(c);
}

}

namespace {

// The sample of ring slot `out` goes out: the envelope less its carrier
// (a gap's own where it has one); while a step up rings, its level is the
// envelope's where that is higher.
inline float leave(const float* __restrict env, float* __restrict lv, float* __restrict gapDc, uint32_t out, bool ringing)
{
    float dc = std::isnan(gapDc[out]) ? lv[out] : gapDc[out];
    if (ringing) {
        dc = lv[out];
        lv[out] = std::max(lv[out], env[out]);
    }
    gapDc[out] = kNone;
    return env[out] - dc;
}

// Cloned for AVX2 for its three-operand forms, which spare the copies
// between registers; AVX2 alone brings no fused multiply-add, so both
// clones round as each other.
template <bool kLevels>
SOLKAT_AVX2_CLONE void run(solkat_carrier_s& c, float* x, float* level, size_t n)
{
    const uint32_t ring = c.ahead + 1;
    const int64_t ahead = c.ahead;
    // no store to the audio or the rings touches the state, which can then
    // stay in registers
    float* __restrict audio = x;
    float* __restrict levels = level;
    float* __restrict env = c.env.data();
    float* __restrict lv = c.level.data();
    float* __restrict gapDc = c.gapDc.data();
    // the state a sample touches in locals; the rest goes through c, and
    // the locals with it around what is done at a step
    Smooth sm = c.s;
    float peak = c.peak;
    int64_t at = c.n;
    uint32_t pos = c.pos;
    auto store = [&] {
        c.s = sm;
        c.peak = peak;
        c.n = at;
        c.pos = pos;
    };
    auto load = [&] {
        sm = c.s;
        peak = c.peak;
    };
    const double a1 = c.a1, a2 = c.a2, a3 = c.a3;
    const float aPeak = c.aPeak, peakRelease = c.peakRelease;
    size_t i = 0;
    while (i < n) {
        // Most samples start no watch with none running and the smoother
        // past its start: they take the loops below, with nothing else to
        // test, until one does.
        if (c.watch == Watch::None && !sm.warm) {
            const int64_t segStart = c.segStart, ringEnd = c.ringEnd;
            // the outputs before cleanFrom may have a step's carrier, a
            // step's ringing or a gap's carrier
            const int64_t cleanFrom = std::max({segStart, ringEnd, c.gapEnd});
            const int64_t toClean = std::clamp<int64_t>(cleanFrom - (at + 1 - ahead), 0, static_cast<int64_t>(n - i));
            const size_t nearEnd = i + static_cast<size_t>(toClean);
            // sample i, unless it starts a watch
            auto quiet = [&] {
                const float in = audio[i];
                if (in > kStepOverPeak * peak || in < kFallUnder * sm.value)
                    return false;
                ++at;
                pos = pos + 1 == ring ? 0 : pos + 1;
                env[pos] = in;
                lowPass(a1, a2, a3, sm.ic1, sm.ic2, sm.value, in);
                peak = in > peak ? peak + aPeak * (in - peak) : peak * peakRelease;
                const int64_t m = at - ahead;
                const uint32_t out = pos + 1 == ring ? 0 : pos + 1;
                const bool inSeg = m >= segStart;
                if (inSeg)
                    lv[out] = static_cast<float>(sm.value);
                audio[i] = leave(env, lv, gapDc, out, m < ringEnd && inSeg);
                if constexpr (kLevels)
                    levels[i] = lv[out];
                return true;
            };
            for (; i < nearEnd; ++i)
                if (!quiet())
                    break;
            // Past them a sample's carrier is the smoothed one, kept in no
            // ring: only the envelope's is read and written, straight on
            // between its wraps.
            bool clean = i == nearEnd;
            while (clean && i < n) {
                if (pos + 2 >= ring) {
                    if (!quiet())
                        break;
                    ++i;
                    continue;
                }
                float* __restrict slot = env + pos + 1; // slot[k]: input i + k; slot[k + 1]: its output
                float* __restrict y = audio + i;
                float* __restrict yl = kLevels ? levels + i : nullptr;
                const size_t span = std::min<size_t>(n - i, ring - 2 - pos);
                double ic1 = sm.ic1, ic2 = sm.ic2, value = sm.value;
                size_t k = 0;
                for (; k < span; ++k) {
                    const float in = y[k];
                    if (in > kStepOverPeak * peak || in < kFallUnder * value)
                        break;
                    slot[k] = in;
                    lowPass(a1, a2, a3, ic1, ic2, value, in);
                    peak = in > peak ? peak + aPeak * (in - peak) : peak * peakRelease;
                    const auto dc = static_cast<float>(value);
                    y[k] = slot[k + 1] - dc;
                    if constexpr (kLevels)
                        yl[k] = dc;
                }
                sm.ic1 = ic1;
                sm.ic2 = ic2;
                sm.value = value;
                i += k;
                at += static_cast<int64_t>(k);
                pos += static_cast<uint32_t>(k);
                clean = k == span;
            }
            if (i == n)
                break;
        }
        const float in = audio[i];
        ++at;
        pos = pos + 1 == ring ? 0 : pos + 1;
        env[pos] = in;
        // a rise ends a watch for a fall (the channel filter's ringing dips
        // the envelope before a step up), whose crests stay as they were
        if (c.watch != Watch::Rise && in > kStepOverPeak * peak) {
            store();
            if (c.watch == Watch::Fall)
                dismiss(c);
            startWatch(c, Watch::Rise, kStepOverPeak * c.peak);
            load();
        } else if (c.watch == Watch::None && in < kFallUnder * sm.value) {
            store();
            startWatch(c, Watch::Fall, static_cast<float>(kFallBelow * sm.value));
        }
        smooth(c, sm, in);
        if (c.watch != Watch::Fall)
            peak = in > peak ? peak + aPeak * (in - peak) : peak * peakRelease;
        if (c.watch != Watch::None) {
            store();
            watchSample(c, in);
            load();
        }
        // the sample going out now: its level is the carrier smoothed up
        // to here, unless a step or a watch lies between
        const int64_t m = at - ahead;
        const uint32_t out = pos + 1 == ring ? 0 : pos + 1;
        if (m >= c.segStart)
            lv[out] = c.watch != Watch::None ? c.frozen : static_cast<float>(sm.value);
        audio[i] = leave(env, lv, gapDc, out, m < c.ringEnd && m >= c.segStart);
        if constexpr (kLevels)
            levels[i] = lv[out];
        ++i;
    }
    store();
}

}

void solkat_carrier_execute(solkat_carrier q, float* x, float* level, size_t n)
{
    if (!q || n == 0)
        return;
    if (q->prime)
        startAt(q, x[0]);
    if (level)
        run<true>(*q, x, level, n);
    else
        run<false>(*q, x, nullptr, n);
}

}
