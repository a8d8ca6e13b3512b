#include "demod/demodchain.h"

#include <complex>
// liquid uses std::complex<float> when <complex> comes first
#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace solkat {

namespace {

using cf = std::complex<float>;

constexpr float kStopbandDb = 80.0f;
constexpr double kChannelStep = 12000.0;   // channel rates are multiples of this [Hz]
constexpr double kWfmMinRate = 240000.0;   // a broadcast FM channel needs >= 200 kHz
constexpr double kMinHalfWidth = 50.0;     // narrowest channel half-width [Hz]
constexpr double kNfmDeviation = 5000.0;   // deviation that plays at full scale [Hz]
constexpr double kWfmDeviation = 75000.0;
constexpr double kWfmDeemphasis = 50e-6;   // [s]
constexpr double kWfmAudioHz = 15000.0;
constexpr double kDcCornerHz = 30.0;
constexpr double kPllBandwidthHz = 40.0;
constexpr unsigned kMaxChannelTaps = 1201;

double finiteOr0(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

}

struct solkat_demod_s {
    DemodConfig cfg;
    DemodMode mode = DemodMode::AM;
    double channelRate = 0.0;
    double filterCentre = 0.0;
    double carrier = 0.0;

    nco_crcf mixer = nullptr;     // passband centre to 0 Hz
    msresamp_crcf front = nullptr; // recording rate to channel rate
    firfilt_crcf channel = nullptr;
    nco_crcf shifter = nullptr;   // filter centre to carrier reference; NULL when equal
    nco_crcf pll = nullptr;       // SAM carrier
    msresamp_rrrf audio = nullptr; // channel rate to audio rate
    firfilt_rrrf wfmAudio = nullptr;

    std::vector<cf> mixed, chan;
    std::vector<float> demod;
    size_t maxChan = 0, maxOut = 0;
    size_t chanCount = 0;
    double power = 0.0;

    // demodulator state
    cf prev{1.0f, 0.0f};
    float dcX = 0.0f, dcY = 0.0f, dcR = 0.0f;
    float deemph = 0.0f, deemphA = 0.0f;
    float fmScale = 0.0f;
};

namespace {

float dcBlock(solkat_demod q, float x)
{
    const float y = x - q->dcX + q->dcR * q->dcY;
    q->dcX = x;
    q->dcY = y;
    return y;
}

void demodAm(solkat_demod q, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        q->demod[i] = dcBlock(q, std::abs(q->chan[i]));
}

void demodSam(solkat_demod q, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        cf y;
        nco_crcf_mix_down(q->pll, q->chan[i], &y);
        const float err = std::abs(y) > 0.0f ? std::arg(y) : 0.0f;
        nco_crcf_pll_step(q->pll, err);
        nco_crcf_step(q->pll);
        q->demod[i] = dcBlock(q, y.real());
    }
}

void demodFm(solkat_demod q, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const cf x = q->chan[i];
        const float d = std::arg(x * std::conj(q->prev)) * q->fmScale;
        q->prev = x;
        q->demod[i] = d;
    }
}

void demodWfm(solkat_demod q, size_t n)
{
    demodFm(q, n);
    for (size_t i = 0; i < n; ++i) {
        q->deemph += q->deemphA * (q->demod[i] - q->deemph);
        q->demod[i] = q->deemph;
    }
}

void demodSsb(solkat_demod q, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        q->demod[i] = q->chan[i].real();
}

void demodSilent(solkat_demod q, size_t n)
{
    std::fill(q->demod.begin(), q->demod.begin() + static_cast<long>(n), 0.0f);
}

struct ModeRow {
    DemodMode mode;
    void (*run)(solkat_demod, size_t);
    bool carrierAtLow, carrierAtHigh, wideChannel;
};

constexpr ModeRow kModeRows[] = {
    {DemodMode::AM, demodAm, false, false, false},   {DemodMode::SAM, demodSam, false, false, false},
    {DemodMode::NFM, demodFm, false, false, false},  {DemodMode::WFM, demodWfm, false, false, true},
    {DemodMode::USB, demodSsb, true, false, false},  {DemodMode::LSB, demodSsb, false, true, false},
    {DemodMode::None, demodSsb, false, false, false}, {DemodMode::Unknown, demodSilent, false, false, false},
};

const ModeRow& rowFor(DemodMode m)
{
    for (const ModeRow& r : kModeRows)
        if (r.mode == m)
            return r;
    return kModeRows[std::size(kModeRows) - 1];
}

// Real low-pass taps passing |f| <= halfWidth flat, stopped from halfWidth + transition.
std::vector<float> channelTaps(double halfWidth, double transition, double rate)
{
    const float df = static_cast<float>(transition / rate);
    unsigned n = estimate_req_filter_len(df, kStopbandDb);
    n = std::clamp(n, 15u, kMaxChannelTaps) | 1u;
    std::vector<float> h(n);
    const float fc = static_cast<float>((halfWidth + 0.5 * transition) / rate);
    liquid_firdes_kaiser(n, std::min(fc, 0.49f), kStopbandDb, 0.0f, h.data());
    // unity gain at DC
    float sum = 0.0f;
    for (float v : h)
        sum += v;
    if (sum != 0.0f)
        for (float& v : h)
            v /= sum;
    return h;
}

void destroyParts(solkat_demod q)
{
    if (q->mixer) nco_crcf_destroy(q->mixer);
    if (q->front) msresamp_crcf_destroy(q->front);
    if (q->channel) firfilt_crcf_destroy(q->channel);
    if (q->shifter) nco_crcf_destroy(q->shifter);
    if (q->pll) nco_crcf_destroy(q->pll);
    if (q->audio) msresamp_rrrf_destroy(q->audio);
    if (q->wfmAudio) firfilt_rrrf_destroy(q->wfmAudio);
}

nco_crcf makeNco(double hz, double rate)
{
    nco_crcf n = nco_crcf_create(LIQUID_NCO);
    nco_crcf_set_frequency(n, static_cast<float>(2.0 * M_PI * hz / rate));
    return n;
}

}

solkat_demod solkat_demod_create(const DemodConfig& cfgIn, const char** why)
{
    DemodConfig cfg = cfgIn;
    if (!(cfg.inRate > 0.0) || !std::isfinite(cfg.inRate)) {
        *why = "sample rate must be above 0";
        return nullptr;
    }
    if (cfg.audioRate <= 0) {
        *why = "audio rate must be above 0";
        return nullptr;
    }
    const ModeRow& row = rowFor(cfg.mode);
    const double lo = std::min(finiteOr0(cfg.lowHz), finiteOr0(cfg.highHz));
    const double hi = std::max(finiteOr0(cfg.lowHz), finiteOr0(cfg.highHz));
    const double pbt = finiteOr0(cfg.pbtHz);

    auto* q = new solkat_demod_s;
    q->cfg = cfg;
    q->mode = row.mode;
    q->filterCentre = 0.5 * (lo + hi) + pbt;
    q->carrier = row.carrierAtLow ? lo : row.carrierAtHigh ? hi : 0.5 * (lo + hi);
    const double halfWidth = std::max(0.5 * (hi - lo), kMinHalfWidth);
    const double transition = std::clamp(0.16 * halfWidth, 100.0, 20000.0);
    const double shift = q->filterCentre - q->carrier;
    const double needed = 2.0 * (halfWidth + transition + std::fabs(shift)) * 1.25;
    q->channelRate = std::max(kChannelStep, std::ceil(needed / kChannelStep) * kChannelStep);
    if (row.wideChannel)
        q->channelRate = std::max(q->channelRate, kWfmMinRate);

    q->mixer = makeNco(q->filterCentre, cfg.inRate);
    q->front = msresamp_crcf_create(static_cast<float>(q->channelRate / cfg.inRate), kStopbandDb);
    const std::vector<float> h = channelTaps(halfWidth, transition, q->channelRate);
    q->channel = firfilt_crcf_create(const_cast<float*>(h.data()), static_cast<unsigned>(h.size()));
    if (std::fabs(shift) > 1e-6)
        q->shifter = makeNco(shift, q->channelRate);
    if (q->mode == DemodMode::SAM) {
        q->pll = nco_crcf_create(LIQUID_VCO);
        nco_crcf_pll_set_bandwidth(q->pll, static_cast<float>(kPllBandwidthHz / q->channelRate));
    }
    q->audio = msresamp_rrrf_create(static_cast<float>(cfg.audioRate / q->channelRate), kStopbandDb);
    if (q->mode == DemodMode::WFM && cfg.audioRate > 2 * kWfmAudioHz) {
        const double tw = 0.1 * cfg.audioRate;
        std::vector<float> a = channelTaps(kWfmAudioHz - 0.5 * tw, tw, cfg.audioRate);
        q->wfmAudio = firfilt_rrrf_create(a.data(), static_cast<unsigned>(a.size()));
    }
    if (!q->mixer || !q->front || !q->channel || !q->audio) {
        *why = "filter design failed";
        solkat_demod_destroy(q);
        return nullptr;
    }
    q->dcR = static_cast<float>(1.0 - 2.0 * M_PI * kDcCornerHz / q->channelRate);
    q->deemphA = static_cast<float>(1.0 - std::exp(-1.0 / (q->channelRate * kWfmDeemphasis)));
    const double deviation = q->mode == DemodMode::WFM ? kWfmDeviation : kNfmDeviation;
    q->fmScale = static_cast<float>(q->channelRate / (2.0 * M_PI * deviation));

    const double r1 = q->channelRate / cfg.inRate;
    q->maxChan = static_cast<size_t>(std::ceil(2.0 + 2.0 * r1 * kDemodMaxBlock)) + 16;
    const double r2 = cfg.audioRate / q->channelRate;
    q->maxOut = static_cast<size_t>(std::ceil(2.0 + 2.0 * r2 * q->maxChan)) + 16;
    q->mixed.resize(kDemodMaxBlock);
    q->chan.resize(q->maxChan);
    q->demod.resize(q->maxChan);
    return q;
}

void solkat_demod_destroy(solkat_demod q)
{
    if (!q)
        return;
    destroyParts(q);
    delete q;
}

void solkat_demod_reset(solkat_demod q)
{
    if (!q)
        return;
    msresamp_crcf_reset(q->front);
    firfilt_crcf_reset(q->channel);
    msresamp_rrrf_reset(q->audio);
    if (q->wfmAudio)
        firfilt_rrrf_reset(q->wfmAudio);
    q->prev = {1.0f, 0.0f};
    q->dcX = q->dcY = q->deemph = 0.0f;
}

size_t solkat_demod_max_output(solkat_demod q)
{
    return q ? q->maxOut : 0;
}

size_t solkat_demod_execute(solkat_demod q, const std::complex<float>* x, size_t n, float* y)
{
    if (!q || n == 0)
        return 0;
    n = std::min(n, kDemodMaxBlock);
    nco_crcf_mix_block_down(q->mixer, const_cast<cf*>(x), q->mixed.data(), static_cast<unsigned>(n));
    unsigned nc = 0;
    msresamp_crcf_execute(q->front, q->mixed.data(), static_cast<unsigned>(n), q->chan.data(), &nc);
    double p = 0.0;
    for (unsigned i = 0; i < nc; ++i) {
        firfilt_crcf_push(q->channel, q->chan[i]);
        firfilt_crcf_execute(q->channel, &q->chan[i]);
        p += std::norm(q->chan[i]);
    }
    if (nc > 0)
        q->power = p / nc;
    if (q->shifter)
        nco_crcf_mix_block_up(q->shifter, q->chan.data(), q->chan.data(), nc);
    q->chanCount = nc;
    rowFor(q->mode).run(q, nc);
    unsigned na = 0;
    msresamp_rrrf_execute(q->audio, q->demod.data(), nc, y, &na);
    if (q->wfmAudio)
        firfilt_rrrf_execute_block(q->wfmAudio, y, na, y);
    return na;
}

double solkat_demod_channel_rate(solkat_demod q)
{
    return q ? q->channelRate : 0.0;
}

double solkat_demod_carrier_hz(solkat_demod q)
{
    return q ? q->carrier : 0.0;
}

double solkat_demod_channel_power(solkat_demod q)
{
    return q ? q->power : 0.0;
}

const std::complex<float>* solkat_demod_carrier_samples(solkat_demod q, size_t* n)
{
    *n = q ? q->chanCount : 0;
    return q ? q->chan.data() : nullptr;
}

}
