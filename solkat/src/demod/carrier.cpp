#include "demod/carrier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace solkat {

namespace {
constexpr double kDcCornerHz = 30.0;
constexpr double kLevelCornerHz = 3.0;
constexpr double kPeakAttackMs = 1.0;
constexpr double kPeakReleaseMs = 500.0;
constexpr double kStepMs = 20.0;       // how long a step's carrier is the middle of its envelope
constexpr float kStepOverPeak = 2.0f;  // a rise past this many times the peaks is a step
// Under this part of the level the carrier has fallen (modulation takes the
// DC that low only at full depth in the lowest bass): the level then falls
// as fast as the DC removal.
constexpr float kFallUnderLevel = 0.25f;
// The envelope's lowest counts from its highest on: a sample that passes
// the highest by this part is still rising (the step's edge, and the
// ringing of the channel filter before it), and the lowest starts again
// from it.
constexpr float kEdgeRise = 0.02f;
}

struct solkat_carrier_s {
    float aDc = 0.0f, aLevel = 0.0f, aPeak = 0.0f, peakRelease = 0.0f;
    uint32_t levelSpan = 1; // samples of a plain mean after a start: 1 / aLevel
    uint32_t stepLength = 1;

    bool prime = true;
    float dc = 0.0f;        // the carrier the audio loses
    float level = 0.0f;     // the carrier smoothed again
    float peak = 0.0f;      // the envelope's peaks
    uint32_t levelCount = 0;
    // a step: samples left, the envelope's range since it, and what it
    // falls back to when the envelope does (a click, not a step)
    uint32_t stepLeft = 0;
    float stepMax = 0.0f, stepMin = 0.0f;
    float stepFloor = 0.0f, dcBefore = 0.0f, levelBefore = 0.0f;
};

solkat_carrier solkat_carrier_create(double rate)
{
    if (!(rate > 0.0) || !std::isfinite(rate))
        return nullptr;
    auto* q = new solkat_carrier_s;
    q->aDc = static_cast<float>(2.0 * M_PI * kDcCornerHz / rate);
    q->aLevel = static_cast<float>(1.0 - std::exp(-2.0 * M_PI * kLevelCornerHz / rate));
    q->levelSpan = std::max<uint32_t>(1, static_cast<uint32_t>(1.0 / q->aLevel));
    q->aPeak = static_cast<float>(1.0 - std::exp(-1000.0 / (kPeakAttackMs * rate)));
    q->peakRelease = static_cast<float>(std::exp(-1000.0 / (kPeakReleaseMs * rate)));
    q->stepLength = std::max<uint32_t>(1, static_cast<uint32_t>(kStepMs * rate / 1000.0));
    return q;
}

void solkat_carrier_destroy(solkat_carrier q)
{
    delete q;
}

void solkat_carrier_reset(solkat_carrier q)
{
    if (!q)
        return;
    q->prime = true;
    q->stepLeft = 0;
}

namespace {

void startAt(solkat_carrier q, float in)
{
    q->prime = false;
    q->dc = q->level = in;
    q->peak = std::max(in, 0.0f);
    q->levelCount = 1;
}

void startStep(solkat_carrier q, float in)
{
    q->stepLeft = q->stepLength;
    q->stepMax = q->stepMin = in;
    q->stepFloor = kStepOverPeak * q->peak;
    q->dcBefore = q->dc;
    q->levelBefore = q->level;
}

// After a step the carrier is the middle of the envelope's range since it:
// the audio then swings no further than the modulation does, from the
// first sample on, and once the range holds the modulation's crest and
// trough it is the carrier itself.
float stepCarrier(solkat_carrier q, float in)
{
    if (in > (1.0f + kEdgeRise) * q->stepMax)
        q->stepMin = in;
    q->stepMax = std::max(q->stepMax, in);
    q->stepMin = std::min(q->stepMin, in);
    if (--q->stepLeft == 0)
        q->peak = q->stepMax;
    return 0.5f * (q->stepMax + q->stepMin);
}

// The plain DC removal and the level after it.
float follow(solkat_carrier q, float in)
{
    const float y = in - q->dc;
    q->dc += q->aDc * (in - q->dc);
    if (q->levelCount < q->levelSpan) {
        // after a start, the mean of the envelope so far: the DC removal's
        // own start would linger in a mean of it
        q->level += (in - q->level) / static_cast<float>(++q->levelCount);
    } else {
        const float a = q->dc < kFallUnderLevel * q->level ? q->aDc : q->aLevel;
        q->level += a * (q->dc - q->level);
    }
    q->peak = in > q->peak ? q->peak + q->aPeak * (in - q->peak) : q->peak * q->peakRelease;
    return y;
}

}

void solkat_carrier_execute(solkat_carrier q, float* x, float* level, size_t n)
{
    if (!q || n == 0)
        return;
    // the state in a local copy, which no store to x or level can touch,
    // so it stays in registers across the loop
    solkat_carrier_s c = *q;
    if (c.prime)
        startAt(&c, x[0]);
    for (size_t i = 0; i < n; ++i) {
        const float in = x[i];
        if (c.stepLeft == 0 && in > kStepOverPeak * c.peak) {
            startStep(&c, in);
        } else if (c.stepLeft > 0 && in < c.stepFloor) {
            // back under the level that started it: a click, which the
            // carrier need not follow
            c.stepLeft = 0;
            c.dc = c.dcBefore;
            c.level = c.levelBefore;
        }
        if (c.stepLeft > 0) {
            c.dc = c.level = stepCarrier(&c, in);
            x[i] = in - c.dc;
        } else {
            x[i] = follow(&c, in);
        }
        if (level)
            level[i] = c.level;
    }
    *q = c;
}

}
