#include "demod/amdetector.h"

#include <algorithm>
#include <complex>
#include <cmath>
#include <vector>

#include "demod/carrier.h"
#include "demod/phaseloop.h"
#include "demod/resampler.h"

namespace solkat {

namespace {
using cf = std::complex<float>;

constexpr double kPllBandwidthHz = 40.0;
// A carrier keys on: the magnitude's mean over a millisecond passes its
// mean over 50 ms this many times; that mean falls within 5 ms, so a
// carrier back after a short gap keys on too.
constexpr double kKeyFastMs = 1.0;
constexpr double kKeySlowMs = 50.0;
constexpr double kKeyFallMs = 5.0;
constexpr float kKeyRise = 4.0f;
constexpr double kLockMs = 3.0; // how long the loop takes the carrier's phase as it is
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
    float aFast = 0.0f, aSlow = 0.0f, aFall = 0.0f;
    float fast = 0.0f, slow = 0.0f;
    size_t lockLength = 1;
    size_t lockLeft = 0;     // samples the loop still takes the phase as it is
    size_t lockCount = 0;    // of them so far, and the sum of each against the one before
    cf lockTurn{};
    cf lockPrev{};
};

solkat_amdet solkat_amdet_create(bool sync, double channelRate, int audioRate, size_t maxChan, size_t maxAudio,
                                 size_t audioReach)
{
    if (!(channelRate > 0.0) || audioRate <= 0 || maxChan == 0 || maxAudio == 0)
        return nullptr;
    auto* q = new solkat_amdet_s;
    q->sync = sync;
    q->audioCarrier = solkat_carrier_create(audioRate);
    bool ok = q->audioCarrier != nullptr;
    if (sync) {
        q->pll = PhaseLoop(kPllBandwidthHz / channelRate);
        q->levelCarrier = solkat_carrier_create(audioRate);
        // what the level needs of the envelope is its slow part and the
        // steps of its carrier, which straight lines between its samples keep
        q->envelopeAudio = solkat_resamp_create_linear(channelRate, audioRate, audioReach, maxChan);
        ok = ok && q->levelCarrier && q->envelopeAudio;
        if (ok) {
            q->envelope.resize(maxChan);
            q->envelopeOut.resize(std::max(maxAudio, solkat_resamp_max_output(q->envelopeAudio)));
        }
        q->aFast = static_cast<float>(1.0 - std::exp(-1000.0 / (kKeyFastMs * channelRate)));
        q->aSlow = static_cast<float>(1.0 - std::exp(-1000.0 / (kKeySlowMs * channelRate)));
        q->aFall = static_cast<float>(1.0 - std::exp(-1000.0 / (kKeyFallMs * channelRate)));
        q->lockLength = std::max<size_t>(2, static_cast<size_t>(kLockMs * channelRate / 1000.0));
    }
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
    q->fast = q->slow = 0.0f;
    q->lockLeft = 0;
    q->lockCount = 0;
    q->lockTurn = {};
    q->envelopeCount = 0;
}

void solkat_amdet_start(solkat_amdet q, double at, size_t lock)
{
    if (!q)
        return;
    solkat_resamp_start_at(q->envelopeAudio, at);
    q->lockLeft = q->sync ? lock : 0;
}

size_t solkat_amdet_delay(solkat_amdet q)
{
    return q ? solkat_carrier_delay(q->audioCarrier) : 0;
}

namespace {

// The loop takes the phase of x as it is; at the end of a lock, the
// frequency the phase turned at over it (weighted by the magnitude, so the
// filter's ringing before the carrier counts little).
void lockTo(solkat_amdet q, cf x)
{
    if (q->lockCount > 0)
        q->lockTurn += x * std::conj(q->lockPrev);
    q->lockPrev = x;
    ++q->lockCount;
    q->pll.setPhase(std::arg(x));
    if (--q->lockLeft == 0) {
        if (q->lockCount > 1)
            q->pll.setFrequency(std::arg(q->lockTurn));
        q->lockCount = 0;
        q->lockTurn = {};
    }
}

void detectSync(solkat_amdet q, const cf* x, size_t n, float* y)
{
    for (size_t i = 0; i < n; ++i) {
        const float m = std::sqrt(std::norm(x[i]));
        q->fast += q->aFast * (m - q->fast);
        q->slow += (m > q->slow ? q->aSlow : q->aFall) * (m - q->slow);
        if (q->lockLeft == 0 && q->fast > kKeyRise * q->slow) {
            q->lockLeft = q->lockLength;
        }
        if (q->lockLeft > 0) {
            lockTo(q, x[i]);
            // one keying a carrier: its mean so far is where the next starts from
            if (q->lockLeft == 0)
                q->slow = std::max(q->slow, q->fast);
        }
        const cf v = q->pll.mixDown(x[i]);
        q->pll.step(PhaseLoop::phaseOf(v));
        y[i] = v.real();
        q->envelope[i] = m;
    }
    q->envelopeCount = n;
}

}

void solkat_amdet_detect(solkat_amdet q, const cf* x, size_t n, float* y)
{
    if (!q)
        return;
    if (q->sync) {
        detectSync(q, x, n, y);
        return;
    }
    for (size_t i = 0; i < n; ++i)
        y[i] = std::sqrt(std::norm(x[i]));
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
    solkat_carrier_execute(q->audioCarrier, audio, fromEnvelope ? nullptr : q->levels.data(), na);
    if (fromEnvelope)
        solkat_carrier_execute(q->levelCarrier, q->envelopeOut.data(), q->levels.data(), na);
    q->envelopeCount = 0;
}

const float* solkat_amdet_levels(solkat_amdet q)
{
    return q ? q->levels.data() : nullptr;
}

}
