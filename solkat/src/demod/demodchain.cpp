#include "demod/demodchain.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "demod/amdetector.h"
#include "demod/decimator.h"
#include "demod/fastfir.h"
#include "demod/firfilter.h"
#include "demod/highpass.h"
#include "demod/kernelclones.h"
#include "demod/mirrorimages.h"
#include "demod/mixer.h"
#include "demod/resampler.h"
#include "common/samples.h"

namespace solkat {

namespace {

using cf = std::complex<float>;

constexpr float kStopbandDb = 72.0f;
constexpr double kWfmMinRate = 200000.0;   // a broadcast FM channel needs >= 200 kHz
constexpr float kAudioStopDb = 70.0f;
// What a passband wider than the audio holds above the audio band: the AGC
// lifts what is left of it when nothing else is in the passband, so it goes
// under a 16-bit recording's own noise, not just under the signal.
constexpr float kAudioFoldStopDb = 100.0f;
constexpr double kMinHalfWidth = 50.0;     // narrowest channel half-width [Hz]
// USB and LSB (and CW, played as them): as narrow as a 50 Hz range, and a
// transition that keeps a carrier 75 Hz past such a range out, and one 200 Hz
// past the carrier reference [Hz]
constexpr double kMinSidebandHalfWidth = 25.0;
constexpr double kMinSidebandTransition = 60.0;
constexpr double kMaxSidebandTransition = 360.0;
// FM plays kFmHeadroomDb below full scale at these deviations [Hz]: with the
// AGC off, the default manual gain of 20 dB puts them 8 dB below it, so 1.4
// times the deviation still plays unclipped, and so do the clicks of a
// carrier mistuned as far as the range's edge (some 5 dB above these
// deviations' peak: clipped, their one-sided swing would leave a DC). The
// AGC lifts it back (solkat_demod_headroom_db).
constexpr double kNfmDeviation = 5000.0;
constexpr double kWfmDeviation = 75000.0;
constexpr double kFmHeadroomDb = 28.0;
// The discriminator reads each phase step modulo a turn. A carrier whose
// sidebands the range cuts (one tuned off the range's middle) passes close
// to zero once per cycle of its tone, turning by half a turn there within
// little more than a sample when the channel rate just holds the filter:
// read the wrong way round, that step plays as a click at the tone's rate,
// its harmonics above the tone. NFM's channel rate is at least this many
// times what the filter needs; a carrier 5 kHz off a 12 kHz range's middle
// (2 kHz 21 dB below the tone in an ideal receiver) plays so from 2.4 on,
// whatever the rate's ratio to the tone.
constexpr double kNfmOversampling = 2.5;
constexpr double kWfmDeemphasis = 50e-6;   // [s]
constexpr double kWfmAudioHz = 15000.0;
constexpr double kDcCornerHz = 30.0;
// AM's and SAM's carrier follows the envelope flat to some 6 Hz only, so a
// carrier fluttering faster leaves part of its swing in the audio; nothing
// a station sends lies below about 30 Hz. Six poles here take a flutter at
// 15 Hz down 24 dB and one at 12 Hz 36 dB, and 30 Hz only 0.3 dB.
constexpr double kSubsonicCornerHz = 24.0;
constexpr size_t kMaxChannelTaps = 8191;
// Lowest channel rate [Hz]. The audio resampler's filter is some 100 channel
// samples long where it must stop at the channel's Nyquist, and a file
// output reads half of it on either side of the span: 0.05 s at this rate,
// 0.27 s at the 183 Hz a narrow range would take. The channel filter is as
// long in time at any rate (its transition is in hertz).
constexpr double kMinChannelRate = 1000.0;
// From this length the channel filter runs by fast convolution: cheaper, for
// the price of a block's delay.
constexpr size_t kFastChannelTaps = 256;
constexpr size_t kFrontChunk = 2048;       // full-rate samples per pass, kept in L1
// The mirror images resolve what the channel filter does: components half
// its transition apart (a station beside a narrow CW range) continue each
// with its own phase, as do a station's tones a few hundred Hz apart (an
// AM carrier and its sidebands) in a wide channel.
constexpr double kMirrorBinsPerTransition = 2.0;
constexpr double kMirrorMaxBinHz = 125.0;
constexpr size_t kMirrorMinLength = 1024;
constexpr size_t kMirrorMaxLength = 32768;
// AM's and SAM's bass lies a few bins from their carrier, whose lobe (4 bins
// either side) would take it in, so that the images carried it with the
// carrier's phase: their bins are at most half the cut under their audio,
// in blocks up to the longest a mirror takes (at 2 MS/s, 31 Hz).
constexpr double kMirrorAmBinHz = 0.5 * kSubsonicCornerHz;
constexpr size_t kMirrorAmMaxLength = 65536;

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

    solkat_mixer mixer = nullptr;   // passband centre to 0 Hz
    solkat_decim front = nullptr;   // recording rate to channel rate
    solkat_fir channel = nullptr;
    solkat_ffir fastChannel = nullptr; // in place of channel when that is long
    solkat_mixer shifter = nullptr; // filter centre to carrier reference; NULL when equal
    solkat_amdet am = nullptr;      // AM, SAM: the detector, its carrier and level
    solkat_resamp audio = nullptr;  // channel rate to audio rate, audio band limit

    std::vector<cf> mixed, chan;
    std::vector<float> demod;
    size_t maxChan = 0, maxOut = 0;
    size_t chanCount = 0;
    double power = 0.0;

    // demodulator state
    cf prev{1.0f, 0.0f};
    float deemph = 0.0f, deemphA = 0.0f;
    float fmScale = 0.0f;
    // DC removal on the audio (NFM, WFM; AM and SAM have their carrier): a
    // discriminator's offset of a mistuned carrier. Its state starts from the
    // first output after a start, so nothing steps in from zero.
    bool dcOn = false;
    bool dcPrime = true;
    float dcX = 0.0f, dcY = 0.0f, dcR = 0.0f;

    // mirror images: the recording's edge continued in time (see
    // solkat_demod_mirror_at); taken at the first start that needs them, as
    // most runs start inside the recording, from those an earlier chain
    // gave back (solkat_mirror_take)
    size_t mirrorLength = 0;
    solkat_mirror mirror = nullptr;
    int64_t mirrorBlockFrom = 0; // recording sample of the block's first (may lie before the recording)
    double nextPos = 0.0;        // recording sample of the next read input

    void (*run)(solkat_demod, size_t) = nullptr; // the mode's demodulator, or silence
    size_t firDelay = 0;     // of the channel filter [channel samples]
    size_t firReach = 0;     // how far it reads either side of its output [channel samples]
    double demodDelay = 0.0; // of the demodulator [channel samples]
};

namespace {

// atan2 to about 1e-5 rad (far below what a 16-bit output shows), eight at
// a time and without branches; atan2(0, 0) is 0.
inline void atan2x8(const v8f& y, const v8f& x, v8f& r)
{
    const v8f zero = {};
    const v8f ax = x < zero ? -x : x, ay = y < zero ? -y : y;
    const v8f mx = ax > ay ? ax : ay, mn = ax > ay ? ay : ax;
    const v8f one = zero + 1.0f;
    const v8f a = mn / (mx > zero ? mx : one);
    const v8f s = a * a;
    v8f p = a * (0.99997726f + s * (-0.33262347f + s * (0.19354346f + s * (-0.11643287f + s * (0.05265332f + s * -0.01172120f)))));
    p = ay > ax ? 1.57079637f - p : p;
    p = x < zero ? 3.14159274f - p : p;
    r = y < zero ? -p : p;
}

// scale * arg(x conj(p)) for one complex sample x and its predecessor p
// (interleaved floats): one lane of atan2x8, inlined into the loop's clone.
SOLKAT_INLINE_LANES float discriminateOne(const float* x, const float* p, float scale)
{
    const float re = x[0] * p[0] + x[1] * p[1], im = x[1] * p[0] - x[0] * p[1];
    const v8f y = {im}, xv = {re};
    v8f r;
    atan2x8(y, xv, r);
    return r[0] * scale;
}

// d[i] = scale * arg(c[i] conj(c[i - 1])), c[-1] = prev.
SOLKAT_KERNEL
void discriminate(const float* __restrict c, std::complex<float> prev, size_t n, float scale, float* __restrict d)
{
    if (n == 0)
        return;
    // the first sample's predecessor is prev, the rest read c[i - 1]
    const float p0[2] = {prev.real(), prev.imag()};
    d[0] = discriminateOne(c, p0, scale);
    size_t i = 1;
    for (; i + 8 <= n; i += 8) {
        v8f a0, a1, b0, b1, r;
        std::memcpy(&a0, c + 2 * i, 32);
        std::memcpy(&a1, c + 2 * i + 8, 32);
        std::memcpy(&b0, c + 2 * i - 2, 32);
        std::memcpy(&b1, c + 2 * i + 6, 32);
        const v8i evens = {0, 2, 4, 6, 8, 10, 12, 14}, odds = {1, 3, 5, 7, 9, 11, 13, 15};
        const v8f ar = __builtin_shuffle(a0, a1, evens), ai = __builtin_shuffle(a0, a1, odds);
        const v8f br = __builtin_shuffle(b0, b1, evens), bi = __builtin_shuffle(b0, b1, odds);
        const v8f xr = ar * br + ai * bi, xi = ai * br - ar * bi;
        atan2x8(xi, xr, r);
        r *= scale;
        std::memcpy(d + i, &r, 32);
    }
    for (; i < n; ++i)
        d[i] = discriminateOne(c + 2 * i, c + 2 * i - 2, scale);
}

// y = x less its DC (one pole at kDcCornerHz).
void dcBlock(solkat_demod q, float* x, size_t n)
{
    if (n == 0)
        return;
    if (q->dcPrime) {
        q->dcPrime = false;
        q->dcX = x[0];
        q->dcY = 0.0f;
    }
    float x1 = q->dcX, y1 = q->dcY;
    const float r = q->dcR;
    for (size_t i = 0; i < n; ++i) {
        const float in = x[i];
        y1 = in - x1 + r * y1;
        x1 = in;
        x[i] = y1;
    }
    q->dcX = x1;
    q->dcY = y1;
}

// AM and SAM (demod/amdetector.h).
void demodCarrier(solkat_demod q, size_t n)
{
    solkat_amdet_detect(q->am, q->chan.data(), n, q->demod.data());
}

void demodFm(solkat_demod q, size_t n)
{
    if (n == 0)
        return;
    discriminate(reinterpret_cast<const float*>(q->chan.data()), q->prev, n, q->fmScale, q->demod.data());
    q->prev = q->chan[n - 1];
}

void demodWfm(solkat_demod q, size_t n)
{
    demodFm(q, n);
    float* d = q->demod.data();
    const float a = q->deemphA;
    float v = q->deemph;
    for (size_t i = 0; i < n; ++i) {
        v += a * (d[i] - v);
        d[i] = v;
    }
    q->deemph = v;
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

// How far from the carrier reference a mode's output reaches: the audio of
// a product detector is f - carrier, so no farther than the audio's
// Nyquist; a discriminator reads f - carrier modulo the channel rate; an
// envelope needs no reference.
enum class Reach { Audio, Channel, Envelope };

struct ModeRow {
    DemodMode mode;
    void (*run)(solkat_demod, size_t);
    bool carrierAtLow, carrierAtHigh, wideChannel;
    Reach reach;
};

constexpr ModeRow kModeRows[] = {
    {DemodMode::AM, demodCarrier, false, false, false, Reach::Envelope},
    {DemodMode::SAM, demodCarrier, false, false, false, Reach::Audio},
    {DemodMode::NFM, demodFm, false, false, false, Reach::Channel},
    {DemodMode::WFM, demodWfm, false, false, true, Reach::Channel},
    {DemodMode::USB, demodSsb, true, false, false, Reach::Audio},
    {DemodMode::LSB, demodSsb, false, true, false, Reach::Audio},
    {DemodMode::None, demodSsb, false, false, false, Reach::Audio},
    {DemodMode::Unknown, demodSilent, false, false, false, Reach::Envelope},
};

const ModeRow& rowFor(DemodMode m)
{
    for (const ModeRow& r : kModeRows)
        if (r.mode == m)
            return r;
    return kModeRows[std::size(kModeRows) - 1];
}

void destroyParts(solkat_demod q)
{
    solkat_mixer_destroy(q->mixer);
    solkat_decim_destroy(q->front);
    solkat_fir_destroy(q->channel);
    solkat_ffir_destroy(q->fastChannel);
    solkat_mixer_destroy(q->shifter);
    solkat_amdet_destroy(q->am);
    solkat_resamp_destroy(q->audio);
    solkat_mirror_keep(q->mirror);
}

// Length of the mirror images' block (a power of two) at a rate, for a
// channel filter's transition [Hz], AM's or SAM's (am) or another mode's.
size_t mirrorLengthFor(double rate, double transition, bool am)
{
    size_t n = kMirrorMinLength;
    const double bin = std::min(transition / kMirrorBinsPerTransition, am ? kMirrorAmBinHz : kMirrorMaxBinHz);
    const size_t most = am ? kMirrorAmMaxLength : kMirrorMaxLength;
    while (n < most && static_cast<double>(n) * bin < rate)
        n *= 2;
    return n;
}

// Halvings of the recording rate that still leave `needed` Hz of channel.
unsigned halvingsFor(double rate, double needed)
{
    unsigned d = 0;
    while (d < 24 && rate / std::ldexp(1.0, static_cast<int>(d) + 1) >= needed)
        ++d;
    return d;
}

// Channel rate to audio rate, passing the audio band up to `bandHz`; with
// `stopAtHz` > 0 it stops there at the latest.
solkat_resamp audioResampler(double channelRate, int audioRate, double bandHz, size_t maxBlock, double stopAtHz = 0.0)
{
    const double r = audioRate / channelRate;
    const double nyquist = 0.5 * std::min(channelRate, static_cast<double>(audioRate));
    const double pass = std::min(bandHz, 0.9 * nyquist) / channelRate;
    // Decimating, what lies between the audio Nyquist and its mirror of the
    // band folds above the band: the filter may stop only there. A band
    // wider than the audio holds has signal up there, which would fold back
    // into the audio: then it stops at the audio Nyquist, and deeper. The
    // channel holds nothing past its own Nyquist, so no stop need lie there.
    const bool bandFolds = r < 1.0 && bandHz > pass * channelRate;
    const double stopHz = r < 1.0 && !bandFolds ? std::max(audioRate - pass * channelRate, nyquist) : nyquist;
    double stop = std::min(stopHz / channelRate, 0.5);
    if (stopAtHz > 0.0)
        stop = std::min(stop, stopAtHz / channelRate);
    return solkat_resamp_create(channelRate, audioRate, pass, std::max(stop, pass + 0.005),
                                bandFolds ? kAudioFoldStopDb : kAudioStopDb, maxBlock);
}

// The channel filter and carrier reference for a passband [lo, hi] moved by
// the passband tuning.
struct ChannelPlan {
    double carrier = 0.0;
    double filterCentre = 0.0;
    double halfWidth = 0.0;
    double transition = 0.0;
    bool outside = false; // nothing the output could hold lies in the passband
};

struct Span {
    double lo, hi;
};

Span overlap(Span a, Span b)
{
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

ChannelPlan planChannel(const ModeRow& row, double inRate, int audioRate, double lo, double hi, double pbt)
{
    ChannelPlan p;
    p.carrier = row.carrierAtLow ? lo : row.carrierAtHigh ? hi : 0.5 * (lo + hi);
    // Outside the recording's band there is no signal, only the far edge's
    // stations that the shift to baseband wraps around the sample rate; past
    // the output's reach of the carrier reference, nothing the output could
    // hold, only what the shift from the filter's centre to the reference
    // would wrap around the channel rate into the audio. So the filter ends
    // where either ends (its transition band inside both), and a passband
    // with nothing in them is silence. The carrier reference stays where
    // the mode puts it, so what is left plays as it would with a filter
    // that reached past.
    const double edge = 0.5 * inRate;
    const Span band{-edge, edge};
    const Span channel = row.reach == Reach::Envelope ? band : overlap(band, {p.carrier - edge, p.carrier + edge});
    const double reach = row.reach == Reach::Audio ? 0.5 * audioRate : edge;
    const Span heard = row.reach == Reach::Envelope ? band : overlap(band, {p.carrier - reach, p.carrier + reach});
    p.outside = !(heard.hi > heard.lo && hi + pbt > heard.lo && lo + pbt < heard.hi);
    double flo = std::max(lo + pbt, heard.lo), fhi = std::min(hi + pbt, heard.hi);
    const bool sideband = row.carrierAtLow || row.carrierAtHigh;
    const double minHalfWidth = sideband ? kMinSidebandHalfWidth : kMinHalfWidth;
    p.halfWidth = std::max(0.5 * (fhi - flo), minHalfWidth);
    p.transition = sideband ? std::clamp(0.16 * p.halfWidth, kMinSidebandTransition, kMaxSidebandTransition)
                            : std::clamp(0.16 * p.halfWidth, 100.0, 20000.0);
    // A sideband filter's edge at the carrier reference is steep and lies
    // inside the range: what passes the reference would play mirrored. Its
    // middle (-6 dB) sits on the reference, so the low audio stays; an edge
    // moved past the reference by the passband tuning keeps its transition
    // inside, and one moved away from it is left where it is.
    if (row.carrierAtLow)
        flo = std::min(flo + p.transition, std::max(flo, p.carrier + 0.5 * p.transition));
    if (row.carrierAtHigh)
        fhi = std::max(fhi - p.transition, std::min(fhi, p.carrier - 0.5 * p.transition));
    flo = std::max(flo, channel.lo + p.transition);
    fhi = std::min(fhi, channel.hi - p.transition);
    p.halfWidth = std::max(0.5 * (fhi - flo), minHalfWidth);
    p.filterCentre = 0.5 * (flo + fhi);
    // farthest the centre may lie either way
    const double lowest = channel.lo + p.transition + p.halfWidth, highest = channel.hi - p.transition - p.halfWidth;
    if (highest > lowest)
        p.filterCentre = std::clamp(p.filterCentre, lowest, highest);
    // a channel too narrow for the narrowest filter may still cross the reach
    if (row.reach != Reach::Envelope && std::fabs(p.filterCentre - p.carrier) + p.halfWidth + p.transition > edge)
        p.outside = true;
    return p;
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
    const ChannelPlan plan = planChannel(row, cfg.inRate, cfg.audioRate, lo, hi, pbt);

    auto* q = new solkat_demod_s;
    q->cfg = cfg;
    q->mode = row.mode;
    q->run = plan.outside ? demodSilent : row.run;
    q->filterCentre = plan.filterCentre;
    q->carrier = plan.carrier;
    const double halfWidth = plan.halfWidth;
    const double transition = plan.transition;
    const double shift = q->filterCentre - q->carrier;
    // the decimator keeps the passband free of aliases; what folds into the
    // outer half of the transition band, the channel filter takes out
    // A broadcast FM channel fills most of its channel rate: there the last
    // half-band step is its channel filter (cheaper than a steep one after),
    // unless what that step passes would reach past the recording's band.
    bool wide = row.wideChannel;
    unsigned halvings = 0;
    double keep = 0.0;
    for (;;) {
        keep = halfWidth + (wide ? 0.0 : 0.5 * transition) + std::fabs(shift);
        const double oversampling = row.mode == DemodMode::NFM ? kNfmOversampling : 1.0;
        const double needed = std::max({2.0 * oversampling * (halfWidth + transition + std::fabs(shift)),
                                        kMinChannelRate, row.wideChannel ? kWfmMinRate : 0.0});
        halvings = halvingsFor(cfg.inRate, needed);
        q->channelRate = std::ldexp(cfg.inRate, -static_cast<int>(halvings));
        // the last half-band step passes, partly, up to its rate less what it keeps
        const double passed = halvings == 0 ? 0.5 * q->channelRate : q->channelRate - keep;
        if (!wide || std::fabs(q->filterCentre) + passed <= 0.5 * cfg.inRate)
            break;
        wide = false;
    }

    q->mixer = solkat_mixer_create(q->filterCentre, cfg.inRate);
    q->front = solkat_decim_create(cfg.inRate, keep, halvings, kFrontChunk);
    q->maxChan = (kDemodMaxBlock >> halvings) + 64;
    const std::vector<float> h = lowpassTaps(halfWidth / q->channelRate, std::min(0.5, (halfWidth + transition) / q->channelRate),
                                             kStopbandDb, kMaxChannelTaps);
    if (!wide && h.size() >= kFastChannelTaps) {
        q->fastChannel = solkat_ffir_create(h.data(), h.size());
        q->firReach = (h.size() - 1) / 2;
        q->firDelay = q->firReach + solkat_ffir_latency(q->fastChannel);
    } else if (!wide) {
        q->channel = solkat_fir_create(h.data(), h.size(), q->maxChan);
        q->firReach = q->firDelay = (h.size() - 1) / 2;
    }
    if (std::fabs(shift) > 1e-6)
        q->shifter = solkat_mixer_create(-shift, q->channelRate);
    const bool am = q->run == demodCarrier;
    // the audio runs from the carrier reference to the filter's far edge;
    // NFM's up to the highest tone whose first sidebands the filter holds
    // (its far edge from the carrier), stopped at half as far again: above
    // it a discriminator gives only noise, rising with frequency, and the
    // clicks of a carrier the range cuts (a steeper stop costs more taps
    // than the rest of the channel at its oversampled rate)
    const double farEdge = std::max(std::fabs(q->filterCentre + halfWidth - q->carrier), std::fabs(q->filterCentre - halfWidth - q->carrier));
    const bool nfm = q->mode == DemodMode::NFM;
    // (AM's and SAM's, like a receiver's audio filter after its detector,
    // up to that edge and through the channel filter's own transition past
    // it: a programme reaches no further, while what an envelope gives past
    // it is the detector's own (the envelope of the hiss reaches twice as
    // far, and so do the harmonics of a carrier faded under its sidebands))
    const double audioBand = q->mode == DemodMode::WFM ? kWfmAudioHz
                             : nfm || am               ? farEdge
                                                       : std::max(2.0 * halfWidth + std::fabs(pbt), farEdge);
    const double stopAt = nfm ? 1.5 * farEdge : am ? farEdge + transition : 0.0;
    q->audio = audioResampler(q->channelRate, cfg.audioRate, audioBand, q->maxChan, stopAt);
    q->mirrorLength = mirrorLengthFor(cfg.inRate, transition, am);
    q->maxOut = solkat_resamp_max_output(q->audio);
    if (am && q->audio)
        q->am = solkat_amdet_create(q->mode == DemodMode::SAM, q->channelRate, cfg.audioRate, q->maxChan, q->maxOut,
                                    solkat_resamp_reach(q->audio), halfWidth);
    if (!q->mixer || !q->front || (!q->channel && !q->fastChannel && !wide) || !q->audio || (am && !q->am)) {
        *why = "filter design failed";
        solkat_demod_destroy(q);
        return nullptr;
    }
    // the discriminator's output stands between its two samples; AM's and
    // SAM's audio comes as much later as their carrier reads ahead
    const bool fm = q->mode == DemodMode::NFM || q->mode == DemodMode::WFM;
    q->demodDelay = fm ? 0.5 : static_cast<double>(solkat_amdet_delay(q->am)) * q->channelRate / cfg.audioRate;
    q->dcOn = fm;
    q->dcR = static_cast<float>(1.0 - 2.0 * M_PI * kDcCornerHz / cfg.audioRate);
    q->deemphA = static_cast<float>(1.0 - std::exp(-1.0 / (q->channelRate * kWfmDeemphasis)));
    const double deviation = q->mode == DemodMode::WFM ? kWfmDeviation : kNfmDeviation;
    q->fmScale = static_cast<float>(q->channelRate / (2.0 * M_PI * deviation) * std::pow(10.0, -kFmHeadroomDb / 20.0));

    q->mixed.resize(kFrontChunk);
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
    solkat_decim_reset(q->front);
    solkat_fir_reset(q->channel);
    solkat_ffir_reset(q->fastChannel);
    solkat_resamp_reset(q->audio);
    solkat_amdet_reset(q->am);
    q->prev = {1.0f, 0.0f};
    q->deemph = 0.0f;
    q->dcX = q->dcY = 0.0f;
    q->dcPrime = true;
    q->nextPos = 0.0;
}

size_t solkat_demod_max_output(solkat_demod q)
{
    return q ? q->maxOut : 0;
}

namespace {

// Channel filter, level, demodulator and audio resampler, once per block.
size_t runChannel(solkat_demod q, size_t nc, float* y)
{
    if (q->channel)
        solkat_fir_execute(q->channel, q->chan.data(), nc, q->chan.data());
    if (q->fastChannel)
        solkat_ffir_execute(q->fastChannel, q->chan.data(), nc, q->chan.data());
    double p = 0.0;
    for (size_t i = 0; i < nc; ++i)
        p += std::norm(q->chan[i]);
    if (nc > 0)
        q->power = p / static_cast<double>(nc);
    if (q->shifter)
        solkat_mixer_execute(q->shifter, q->chan.data(), q->chan.data(), nc);
    q->chanCount = nc;
    q->run(q, nc);
    const size_t na = solkat_resamp_execute(q->audio, q->demod.data(), nc, y);
    if (q->am) {
        solkat_amdet_level(q->am, y, na);
    } else if (q->dcOn) {
        dcBlock(q, y, na);
    }
    return na;
}

// Decimates the full-rate samples in q->mixed[0, m) to the channel rate.
size_t decimateMixed(solkat_demod q, size_t m, size_t nc)
{
    return solkat_decim_execute(q->front, q->mixed.data(), m, q->chan.data() + nc);
}

// Converts n <= kFrontChunk samples x to q->mixed, shifted to baseband
// from the mixer's position on; 16-bit words in one pass.
void mixWords(solkat_demod q, SampleWord word, const uint8_t* x, size_t n)
{
    if (word == SampleWord::S16) {
        solkat_mixer_execute_s16(q->mixer, reinterpret_cast<const int16_t*>(x), 1.0f / 32768.0f, q->mixed.data(), n);
    } else {
        convertSamples(word, x, n, q->mixed.data());
        solkat_mixer_execute(q->mixer, q->mixed.data(), q->mixed.data(), n);
    }
}

// Converts n samples x (NULL: zeros) from recording sample pos on to
// q->mixed, shifted as the recording's own at that place would be.
void mixAt(solkat_demod q, SampleWord word, const uint8_t* x, size_t n, uint64_t pos)
{
    if (!x) {
        std::fill(q->mixed.begin(), q->mixed.begin() + static_cast<long>(n), cf{});
        return;
    }
    solkat_mixer_set_position(q->mixer, static_cast<double>(pos));
    mixWords(q, word, x, n);
}

}

size_t solkat_demod_execute_words(solkat_demod q, SampleWord word, const uint8_t* x, size_t n, float* y)
{
    const size_t bytes = complexSampleBytes(word);
    if (!q || n == 0 || bytes == 0)
        return 0;
    n = std::min(n, kDemodMaxBlock);
    // The full-rate part a cache-sized chunk at a time: converted, mixed to
    // baseband, decimated to the channel rate.
    size_t nc = 0;
    for (size_t at = 0; at < n; at += kFrontChunk) {
        const size_t m = std::min(kFrontChunk, n - at);
        mixWords(q, word, x + bytes * at, m);
        nc += decimateMixed(q, m, nc);
    }
    q->nextPos += static_cast<double>(n);
    return runChannel(q, nc, y);
}

size_t solkat_demod_execute_silence(solkat_demod q, size_t n, float* y)
{
    if (!q || n == 0)
        return 0;
    n = std::min(n, kDemodMaxBlock);
    std::fill(q->mixed.begin(), q->mixed.end(), cf(0.0f, 0.0f));
    size_t nc = 0;
    for (size_t at = 0; at < n; at += kFrontChunk)
        nc += decimateMixed(q, std::min(kFrontChunk, n - at), nc);
    return runChannel(q, nc, y);
}

namespace {
size_t factorOf(solkat_demod q)
{
    return static_cast<size_t>(std::llround(q->cfg.inRate / q->channelRate));
}
}

namespace {
size_t reachOver(solkat_demod q, double demodSamples)
{
    const double channelSamples = static_cast<double>(q->firReach + solkat_resamp_reach(q->audio)) + demodSamples;
    return solkat_decim_reach(q->front) + static_cast<size_t>(std::ceil(channelSamples)) * factorOf(q);
}
}

size_t solkat_demod_reach(solkat_demod q)
{
    return q ? reachOver(q, q->demodDelay) : 0;
}

size_t solkat_demod_reach_behind(solkat_demod q)
{
    // AM's and SAM's delay is their carrier's reading ahead
    return q ? reachOver(q, q->am ? 0.0 : q->demodDelay) : 0;
}

double solkat_demod_cut_hz(solkat_demod q)
{
    return q && q->am ? kSubsonicCornerHz : 0.0;
}

double solkat_demod_ring_seconds(solkat_demod q)
{
    return solkat_highpass_settle_seconds_at(solkat_demod_cut_hz(q));
}

size_t solkat_demod_latency(solkat_demod q)
{
    return q ? (q->firDelay - q->firReach) * factorOf(q) : 0;
}

void solkat_demod_start(solkat_demod q, uint64_t from, uint64_t mirrored, uint64_t first, uint64_t before)
{
    if (!q)
        return;
    solkat_demod_reset(q);
    const double factor = static_cast<double>(factorOf(q));
    // the chain's first input stands for recording sample from - mirrored
    const double origin = static_cast<double>(from) - static_cast<double>(mirrored);
    // each shift's phase is the one it has at that sample of the recording;
    // channel sample j, out of the channel filter, stands for recording
    // sample origin + factor (j - firDelay); the mirror images' positions
    // count from `from`, so a chain that starts there later in its file
    // shifts them bit for bit as one that starts at its first sample
    solkat_mixer_set_origin(q->mixer, static_cast<double>(from));
    q->nextPos = static_cast<double>(from);
    solkat_mixer_set_position(q->shifter, origin / factor - static_cast<double>(q->firDelay));
    const double lead = std::max(0.0, static_cast<double>(first) - origin) / factor;
    const double early = static_cast<double>(before) * q->channelRate / q->cfg.audioRate;
    const double at = std::max(0.0, lead - early) + static_cast<double>(q->firDelay) + q->demodDelay;
    solkat_resamp_start_at(q->audio, at);
    solkat_amdet_start(q->am, at);
}

MirrorSpan solkat_demod_mirror_at(solkat_demod q, uint64_t centre, bool before, uint64_t count, uint64_t length)
{
    MirrorSpan s;
    if (!q || count == 0)
        return s;
    const auto images = static_cast<int64_t>(std::min<uint64_t>(count, INT64_MAX / 4));
    if (!q->mirror)
        q->mirror = solkat_mirror_take(q->mirrorLength);
    if (!q->mirror) {
        // no room for the images: zeros in their place
        s.sourceLo = -images;
        return s;
    }
    solkat_mirror_begin(q->mirror, count);
    const auto n = static_cast<int64_t>(q->mirrorLength);
    const auto c = static_cast<int64_t>(std::min<uint64_t>(centre, INT64_MAX / 4));
    const auto lead = static_cast<int64_t>(solkat_mirror_lead(q->mirror));
    const auto input = static_cast<int64_t>(std::min<uint64_t>(solkat_mirror_input(q->mirror, count), INT64_MAX / 4));
    // The block's middle c' (its sample n / 2) lies n / 2 from c on the
    // recording's side; the image at t is the reflection of sample 2c' - t,
    // and the reflected stream starts a lead before the first image.
    q->mirrorBlockFrom = before ? c : c - n;
    const int64_t twice = 2 * q->mirrorBlockFrom + n; // 2c'
    const int64_t firstImage = before ? c - images : c + 1;
    s.sourceHi = twice - (firstImage - lead);
    s.sourceLo = s.sourceHi - input + 1;
    const auto last = static_cast<int64_t>(std::min<uint64_t>(length, INT64_MAX / 4));
    s.blockFrom = static_cast<uint64_t>(std::clamp<int64_t>(q->mirrorBlockFrom, 0, last));
    s.blockTo = static_cast<uint64_t>(std::clamp<int64_t>(q->mirrorBlockFrom + n, 0, last));
    return s;
}

uint64_t solkat_demod_mirror_needed(solkat_demod q, uint64_t count, uint64_t least)
{
    if (!q || least >= count || q->am || q->dcOn)
        return count;
    // the images' frames lie half their length apart (demod/mirrorimages.h),
    // counted from the first image; both are powers of two
    const uint64_t step = std::max<uint64_t>(q->mirrorLength / 2, factorOf(q));
    return count - (count - least) / step * step;
}

void solkat_demod_mirror_block(solkat_demod q, SampleWord word, const uint8_t* x, size_t n, uint64_t pos)
{
    const size_t bytes = complexSampleBytes(word);
    const int64_t offset = static_cast<int64_t>(pos) - (q ? q->mirrorBlockFrom : 0);
    if (!q || !q->mirror || !x || bytes == 0 || offset < 0)
        return;
    const auto length = static_cast<uint64_t>(solkat_mirror_length(q->mirror));
    n = static_cast<size_t>(std::min<uint64_t>(n, length - std::min<uint64_t>(length, static_cast<uint64_t>(offset))));
    for (size_t at = 0; at < n; at += kFrontChunk) {
        const size_t m = std::min(kFrontChunk, n - at);
        mixAt(q, word, x + bytes * at, m, pos + at);
        solkat_mirror_block(q->mirror, q->mixed.data(), m, static_cast<size_t>(offset) + at);
    }
    solkat_mixer_set_position(q->mixer, q->nextPos);
}

size_t solkat_demod_execute_mirrored(solkat_demod q, SampleWord word, const uint8_t* x, size_t n, uint64_t pos,
                                     float* y)
{
    const size_t bytes = complexSampleBytes(word);
    if (!q || n == 0 || bytes == 0)
        return 0;
    n = std::min(n, kDemodMaxBlock / 2);
    // pieces of which each makes at most one hop of images
    const size_t piece = std::min(kFrontChunk, q->mirrorLength / 2);
    size_t nc = 0;
    // the last samples' reflections come first
    for (size_t end = n; end > 0;) {
        const size_t m = std::min(piece, end);
        const size_t at = end - m;
        mixAt(q, word, x ? x + bytes * at : nullptr, m, pos + at);
        if (!q->mirror) {
            nc += decimateMixed(q, m, nc);
        } else {
            size_t made = 0;
            const cf* images = solkat_mirror_execute(q->mirror, q->mixed.data(), m, &made);
            for (size_t i = 0; i < made; i += kFrontChunk)
                nc += solkat_decim_execute(q->front, images + i, std::min(kFrontChunk, made - i), q->chan.data() + nc);
        }
        end = at;
    }
    solkat_mixer_set_position(q->mixer, q->nextPos);
    return runChannel(q, nc, y);
}

const float* solkat_demod_carrier_levels(solkat_demod q)
{
    return q ? solkat_amdet_levels(q->am) : nullptr;
}

double solkat_demod_channel_rate(solkat_demod q)
{
    return q ? q->channelRate : 0.0;
}

double solkat_demod_carrier_hz(solkat_demod q)
{
    return q ? q->carrier : 0.0;
}

double solkat_demod_headroom_db(solkat_demod q)
{
    return q && (q->mode == DemodMode::NFM || q->mode == DemodMode::WFM) ? kFmHeadroomDb : 0.0;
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
