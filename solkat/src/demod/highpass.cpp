#include "demod/highpass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "common/lanes.h"
#include "demod/firfilter.h"
#include "demod/linearprediction.h"

namespace solkat {

namespace {

constexpr int kSections = kHighpassPoles / 2;
// What is left of the state once a stream has gone silent: cleared, so the
// recursion never runs on in denormals.
constexpr double kStateFloor = 1e-20;
// Poles of the model that foretells what came before a stream: enough for
// a programme of several tones over bass, each a pair.
constexpr int kPredictionPoles = 32;
// How long the edge of a stream's start may ring in its first samples
constexpr double kStartEdgeSeconds = 0.003;
// What came before a stream is foretold at a whole fraction of its rate
// no lower than this, where a programme (up to 5 kHz) fills the band: at
// the full rate the empty band above it leaves the model ill-posed, and
// each foretold sample costs as much again.
constexpr double kForetoldRateHz = 16000.0;
// The low-pass that takes the stream to that rate and the foretold
// samples back: a Kaiser-windowed sinc of kForetoldSidelobes periods of
// the lower rate either side, cut at 0.9 of its Nyquist, 80 dB down past
// the window's transition.
constexpr int kForetoldSidelobes = 16;
constexpr double kForetoldBand = 0.9;
constexpr double kForetoldStopDb = 80.0;

// Transposed direct form II with the numerator (1, -2, 1): the zeros at
// DC, the gain taken once for all sections.
struct Section {
    double a1 = 0.0, a2 = 0.0;
    double s1 = 0.0, s2 = 0.0;
};

}

// How a cut's state follows from what came before a stream, given at the
// foretelling's rate: the state is linear in the samples before (their
// sum weighted by the state an impulse leaves that many samples on), and
// those in the samples at the lower rate that the low-pass brings back to
// them. One for each corner, rate and edge, made once and shared.
struct SettleMap {
    double cornerHz = 0.0, rate = 0.0;
    size_t edge = 0;
    size_t factor = 1;               // full-rate samples to one foretold
    std::vector<float> taps;         // the low-pass, 2 kForetoldSidelobes factor + 1, summing to 1
    // weights[m]: what the foretold sample m + 1 before the stretch's first
    // adds to each section's s1 and s2
    std::vector<std::array<double, 2 * kSections>> weights;
};

struct solkat_highpass_s {
    Section section[kSections];
    double gain = 1.0;
    double cornerHz = 0.0, rate = 0.0;
    size_t settleSamples = 0; // its ringing's 80 dB fall
    size_t edgeSamples = 0;   // what a start's edge may still ring in
    std::shared_ptr<const SettleMap> settleMap; // made at the first settling
};

namespace {

// One section on v, its state in s1, s2: the section's output.
inline double section(double v, double a1, double a2, double& s1, double& s2)
{
    const double y = v + s1;
    s1 = s2 - (v + v) - a1 * y;
    s2 = v - a2 * y;
    return y;
}

// The sections over x, their state in locals (which the stores of the
// outputs leave alone).
SOLKAT_KERNEL
void runSections(solkat_highpass_s& q, float* x, size_t n)
{
    static_assert(kSections == 3);
    const Section &k0 = q.section[0], &k1 = q.section[1], &k2 = q.section[2];
    double s01 = k0.s1, s02 = k0.s2, s11 = k1.s1, s12 = k1.s2, s21 = k2.s1, s22 = k2.s2;
    const double gain = q.gain;
    for (size_t i = 0; i < n; ++i) {
        double v = section(gain * x[i], k0.a1, k0.a2, s01, s02);
        v = section(v, k1.a1, k1.a2, s11, s12);
        x[i] = static_cast<float>(section(v, k2.a1, k2.a2, s21, s22));
    }
    const double state[kSections][2] = {{s01, s02}, {s11, s12}, {s21, s22}};
    for (int k = 0; k < kSections; ++k) {
        const bool silent = std::fabs(state[k][0]) < kStateFloor && std::fabs(state[k][1]) < kStateFloor;
        q.section[k].s1 = silent ? 0.0 : state[k][0];
        q.section[k].s2 = silent ? 0.0 : state[k][1];
    }
}

}

solkat_highpass solkat_highpass_create(double cornerHz, double rate)
{
    if (!(rate > 0.0) || !(cornerHz > 0.0) || !(cornerHz < 0.25 * rate) || !std::isfinite(rate))
        return nullptr;
    auto* q = new solkat_highpass_s;
    // bilinear sections at the corner, each with one pole pair's Q
    const double w = 2.0 * M_PI * cornerHz / rate, c = std::cos(w);
    for (int k = 0; k < kSections; ++k) {
        const double poleQ = 1.0 / (2.0 * std::sin((2 * k + 1) * M_PI / (2 * kHighpassPoles)));
        const double alpha = std::sin(w) / (2.0 * poleQ), a0 = 1.0 + alpha;
        q->section[k].a1 = -2.0 * c / a0;
        q->section[k].a2 = (1.0 - alpha) / a0;
        q->gain *= (1.0 + c) / (2.0 * a0);
    }
    q->cornerHz = cornerHz;
    q->rate = rate;
    q->settleSamples = static_cast<size_t>(std::ceil(solkat_highpass_settle_seconds_at(cornerHz) * rate));
    q->edgeSamples = static_cast<size_t>(std::ceil(kStartEdgeSeconds * rate));
    return q;
}

void solkat_highpass_destroy(solkat_highpass q)
{
    delete q;
}

double solkat_highpass_settle_seconds_at(double cornerHz)
{
    // the pole pair nearest the axis decays slowest, at 2 pi fc sin(pi / 2n)
    return cornerHz > 0.0 ? std::log(1e4) / (2.0 * M_PI * cornerHz * std::sin(M_PI / (2 * kHighpassPoles))) : 0.0;
}

void solkat_highpass_scale(solkat_highpass q, double factor)
{
    if (!q)
        return;
    for (Section& s : q->section) {
        s.s1 *= factor;
        s.s2 *= factor;
    }
}

void solkat_highpass_reset(solkat_highpass q)
{
    if (!q)
        return;
    for (Section& s : q->section)
        s.s1 = s.s2 = 0.0;
}

namespace {

// The map for q's corner, rate and edge.
std::shared_ptr<SettleMap> makeSettleMap(const solkat_highpass_s& q)
{
    auto map = std::make_shared<SettleMap>();
    map->cornerHz = q.cornerHz;
    map->rate = q.rate;
    map->edge = q.edgeSamples;
    const size_t d = std::max<size_t>(1, static_cast<size_t>(std::floor(q.rate / kForetoldRateHz)));
    map->factor = d;
    const size_t half = static_cast<size_t>(kForetoldSidelobes) * d, length = 2 * half + 1;
    map->taps.resize(length);
    kaiserTaps(length, 0.5 * kForetoldBand / static_cast<double>(d), kForetoldStopDb, map->taps.data());
    double sum = 0.0;
    for (const float t : map->taps)
        sum += t;
    for (float& t : map->taps)
        t = static_cast<float>(t / sum);
    const std::vector<double> taps(map->taps.begin(), map->taps.end());
    // each section's s1 and s2 an impulse leaves k samples on, for k up to
    // the history's length
    const size_t history = q.settleSamples, edge = q.edgeSamples, span = history + edge + 1;
    // (kept last first, so a sample's weights run forward with the taps)
    std::array<std::unique_ptr<double[]>, 2 * kSections> state;
    for (auto& st : state)
        st.reset(new double[span]);
    {
        double s1[kSections] = {}, s2[kSections] = {};
        for (size_t k = 0; k < span; ++k) {
            double v = k == 0 ? q.gain : 0.0;
            for (int i = 0; i < kSections; ++i)
                v = section(v, q.section[i].a1, q.section[i].a2, s1[i], s2[i]);
            for (int i = 0; i < kSections; ++i) {
                state[2 * i][span - 1 - k] = s1[i];
                state[2 * i + 1][span - 1 - k] = s2[i];
            }
        }
    }
    // The foretold sample j (< 0) stands at full-rate sample half + j d of
    // the stretch past the edge, and brings back the samples within half of
    // it; the state is that before sample -edge, of the samples from
    // -edge - history on: sample t weighs in with the state an impulse
    // leaves -edge - t - 1 samples on.
    const auto h = static_cast<int64_t>(half), e = static_cast<int64_t>(edge), n = static_cast<int64_t>(history);
    const auto di = static_cast<int64_t>(d);
    map->weights.reserve(static_cast<size_t>((n + e + 2 * h) / di + 2));
    for (int64_t j = -1;; --j) {
        const int64_t at = h + j * di;
        if (at + h < -e - n)
            break;
        const int64_t from = std::max(at - h, -e - n), to = std::min(at + h, -e - 1);
        std::array<double, 2 * kSections> w{};
        if (from == at - h && to == at + h) {
            // a whole window: the states change far slower than the
            // low-pass passes (their fastest part, the corner, within its
            // flat band), which gives them back as they are
            for (size_t i = 0; i < w.size(); ++i)
                w[i] = static_cast<double>(d) * state[i][static_cast<size_t>(static_cast<int64_t>(span) - 1 - (-e - at - 1))];
            map->weights.push_back(w);
            continue;
        }
        for (size_t i = 0; i < w.size() && from <= to; ++i) {
            // tap t - at + h against the state -e - t - 1 samples on, t from `from` to `to`
            const double* tap = taps.data() + (from - at + h);
            const double* st = state[i].get() + (static_cast<int64_t>(span) - 1 - (-e - from - 1));
            w[i] = static_cast<double>(d) * splitDot<4>(tap, st, static_cast<size_t>(to - from + 1));
        }
        map->weights.push_back(w);
    }
    return map;
}

// The shared map for q's corner, rate and edge, made the first time one is
// asked for; the last few are kept (a cut that holds one keeps it however
// many others come after).
std::shared_ptr<const SettleMap> settleMapFor(const solkat_highpass_s& q)
{
    constexpr size_t kKept = 4;
    static std::mutex mutex;
    static std::vector<std::shared_ptr<const SettleMap>> maps;
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& m : maps)
        if (m->cornerHz == q.cornerHz && m->rate == q.rate && m->edge == q.edgeSamples)
            return m;
    if (maps.size() == kKept)
        maps.erase(maps.begin());
    maps.push_back(makeSettleMap(q));
    return maps.back();
}

}

void solkat_highpass_settle_before(solkat_highpass q, const float* ahead, size_t n)
{
    if (!q)
        return;
    solkat_highpass_reset(q);
    if (!q->settleMap)
        q->settleMap = settleMapFor(*q);
    const SettleMap& map = *q->settleMap;
    // foretold from past the stream's first samples, which may still ring
    // with the edge of its start (a channel filter's), at the lower rate
    const size_t edge = map.edge, d = map.factor, length = map.taps.size();
    if (n < edge + length + 8 * d)
        return;
    std::vector<float> low((n - edge - length) / d + 1);
    for (size_t j = 0; j < low.size(); ++j)
        low[j] = splitDot<8>(map.taps.data(), ahead + edge + j * d, length);
    const size_t count = map.weights.size();
    const std::vector<float> before = predictBefore(low.data(), low.size(), kPredictionPoles, count);
    std::array<double, 2 * kSections> state{};
    for (size_t m = 0; m < count; ++m)
        for (size_t i = 0; i < state.size(); ++i)
            state[i] += map.weights[m][i] * before[count - 1 - m];
    for (int i = 0; i < kSections; ++i) {
        q->section[i].s1 = state[2 * i];
        q->section[i].s2 = state[2 * i + 1];
    }
}

void solkat_highpass_execute(solkat_highpass q, float* x, size_t n)
{
    if (q)
        runSections(*q, x, n);
}

}
