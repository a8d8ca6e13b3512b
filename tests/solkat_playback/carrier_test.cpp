// The carrier tracker on its own: its audio and levels, asked together or
// apart, are bit for bit those of the plain tracker below, which keeps the
// whole envelope and its steps and gaps in lists. The library's keeps only
// a ring of the reading ahead and room, sized at its start, for what is not
// yet out; whatever the envelope (fades, steps, dropouts, clicks, noise, an
// in-phase output below zero), the lengths of the calls and the resets, they must
// give what the plain one gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <ostream>
#include <vector>

#include "demod/carrier.h"

namespace {

constexpr double kRate = 48000.0;

// The tracker written plainly: the whole envelope kept, the steps and gaps
// in lists, one sample at a time, with the library's constants and the same
// arithmetic in the same order.
class PlainCarrier {
public:
    explicit PlainCarrier(double rate, bool inPhase = false) : inPhase(inPhase)
    {
        ahead = std::max<int64_t>(2, std::lround(solkat::kCarrierAheadMs * rate / 1000.0));
        fallWatch = std::clamp<int64_t>(std::lround(20.0 * rate / 1000.0), 1, ahead - 1);
        riseWatch = std::clamp<int64_t>(std::lround(40.0 * rate / 1000.0), 1, ahead - 1);
        riseTail = std::clamp<int64_t>(std::lround(8.0 * rate / 1000.0), 1, riseWatch);
        riseLead = std::lround(6.0 * rate / 1000.0);
        edgeLength = std::clamp<int64_t>(std::lround(1.0 * rate / 1000.0), 1, ahead);
        ringLength = std::max<int64_t>(1, std::lround(5.0 * rate / 1000.0));
        clickRing = std::max<int64_t>(1, std::lround(2.0 * rate / 1000.0));
        blankHalf = std::lround(0.25 * rate / 1000.0);
        blankFade = std::max<int64_t>(1, std::lround(2.0 * rate / 1000.0));
        const double aheadS = static_cast<double>(ahead) / rate;
        levels[0] = section(3.02331 / (2.0 * M_PI * aheadS), rate, 1.91601);
        levels[1] = section(3.38936 / (2.0 * M_PI * aheadS), rate, 1.24139);
        guardBlock = std::max<int64_t>(1, std::lround(1.0 * rate / 1000.0));
        guardFilter = section(30.0, rate / static_cast<double>(guardBlock), 1.41421356);
        guardBlocks = std::max<int64_t>(1, std::lround(100.0 * rate / 1000.0) / guardBlock);
        guardLag = ahead - std::min(ahead, std::lround(9.0 * rate / 1000.0));
        guardSettle = std::lround(25.0 * rate / 1000.0);
        stepHalf = std::max<int64_t>(2, std::lround(20.0 * rate / 1000.0) / guardBlock) / 2;
        stepRatio = static_cast<float>(std::pow(10.0, 2.5 / 20.0));
        swingBlocks = std::lround(40.0 * rate / 1000.0) / guardBlock;
        // the mean over 20 ms of the means over 17 ms, which takes bass out
        mean0 = std::max<int64_t>(1, std::lround(20.0 * rate / 1000.0) / guardBlock);
        mean1 = std::max<int64_t>(1, std::lround(17.0 * rate / 1000.0) / guardBlock);
        bassBefore = std::max<int64_t>(1, std::lround(20.0 * rate / 1000.0) / guardBlock);
        bassSwing = std::lround(100.0 * rate / 1000.0) / guardBlock;
        aPeak = static_cast<float>(1.0 - std::exp(-1000.0 / (1.0 * rate)));
        aRiseCrest = static_cast<float>(1.0 - std::exp(-1000.0 / (4.0 * rate)));
        peakRelease = static_cast<float>(std::exp(-1000.0 / (500.0 * rate)));
    }

    void reset() { prime = true; }

    // both crests after sample `in`: the envelope's, and those a rise is
    // judged against (at the same pace while the level starts)
    void takeCrests(float in)
    {
        const float riseAttack = level.warm ? aPeak : aRiseCrest;
        peak = in > peak ? peak + aPeak * (in - peak) : peak * peakRelease;
        riseCrest = in > riseCrest ? riseCrest + riseAttack * (in - riseCrest) : riseCrest * peakRelease;
    }

    void execute(float* x, float* levels, size_t count, const float* envelope = nullptr)
    {
        if (count == 0)
            return;
        if (prime)
            start(x[0]);
        // the channel's envelope beside an in-phase input, by the input's
        // index, and where it has been given without a break since
        const int64_t first = last() + 1;
        if (!envelope || !inPhase) {
            besideSince = -1;
        } else {
            if (besideSince < 0)
                besideSince = first;
            beside.resize(static_cast<size_t>(first));
            beside.insert(beside.end(), envelope, envelope + count);
        }
        for (size_t i = 0; i < count; ++i) {
            float lv;
            x[i] = step(x[i], lv);
            if (levels)
                levels[i] = lv;
        }
    }

private:
    enum class Watch { None, Rise, Fall };
    struct Section {
        double a1, a2, a3;
    };
    struct Smooth {
        double ic[4] = {}, sum = 0.0;
        uint32_t count = 0;
        bool warm = true;
        double value = 0.0;
    };
    struct Gap {
        int64_t from, to;
        float mean;
        bool click;
    };

    bool inPhase; // an in-phase output's mean is no measure of its carrier
    int64_t ahead, fallWatch, riseWatch, riseTail, riseLead, edgeLength, ringLength, clickRing;
    Section levels[2];
    // the guard: each block's mean through a fast low-pass, every block's kept
    Section guardFilter;
    int64_t guardBlock, guardBlocks, guardLag, guardSettle;
    // level steps: the envelope's sum over each whole block, the half of a
    // side in blocks, and one found at the last block's end
    std::vector<float> blockSums;
    double blockSum = 0.0;
    int64_t stepHalf, swingBlocks;
    float stepRatio;
    // the bassless means by block, and the sums of mean1 blocks they come
    // from (from block -mean0 on), run on from block to block and summed
    // afresh every 256 blocks, as the tracker does
    int64_t mean0, mean1, bassBefore, bassSwing;
    std::vector<float> basslessMeans;
    std::vector<double> innerSums;
    double outerSum = 0.0;
    bool found = false, foundRise = false, foundExact = false;
    float foundBefore = 0.0f, foundAfter = 0.0f;
    int64_t foundAt = 0;
    double guardIc1 = 0.0, guardIc2 = 0.0;
    float firstIn = 0.0f;
    std::vector<float> fast;
    float aPeak, aRiseCrest, peakRelease;
    bool prime = true;
    std::vector<float> env; // every input since the start
    std::vector<float> beside;
    int64_t besideSince = -1;
    Smooth level, before;
    float here = 0.0f; // the audio's carrier
    float peakBefore = 0.0f, riseCrestBefore = 0.0f;
    // the crests a rise is judged against: as the crests, following a rise
    // over 4 ms once the level has started
    float riseCrest = 0.0f;
    float peak = 0.0f, threshold = 0.0f, from = 0.0f;
    std::deque<int64_t> edges;
    std::deque<Gap> gaps;
    int64_t ringEnd = 0, fallEdge = 0, riseEdge = 0, guardFrom = 0, watchStart = 0;
    int64_t blankHalf = 0, blankFade = 1, blankEnd = 0;
    int64_t riseBlankFrom = 0, riseBlankTo = 0; // a rise's blank; up to the output while it is watched
    double glideFrom = 0.0;
    int64_t glideAt = 0;
    double gave = 0.0; // the carrier taken off output gaveAt's audio
    int64_t gaveAt = 0;
    int64_t clickHold = 0;
    float clickOver = 0.0f;
    Watch watch = Watch::None;
    int64_t age = 0, held = 0, tailHeld = 0, run = 0;
    double watchSum = 0.0, runSum = 0.0, runAbs = 0.0, tailSum = 0.0;

    int64_t last() const { return static_cast<int64_t>(env.size()) - 1; }

    void start(float in)
    {
        prime = false;
        env.clear();
        beside.clear();
        besideSince = -1;
        fast.clear();
        blockSums.clear();
        basslessMeans.clear();
        innerSums.clear();
        blockSum = 0.0;
        found = false;
        firstIn = in;
        guardIc1 = 0.0;
        guardIc2 = in;
        level = Smooth{};
        here = level.value = in;
        peak = riseCrest = std::max(in, 0.0f);
        edges = {0};
        gaps.clear();
        ringEnd = fallEdge = riseEdge = guardFrom = 0;
        blankEnd = glideAt = gaveAt = std::numeric_limits<int32_t>::min();
        riseBlankFrom = riseBlankTo = std::numeric_limits<int32_t>::min();
        clickHold = 0;
        watch = Watch::None;
    }

    // 0 about a step's edge (not the start's), about a gap's ends and over a
    // click, a raised cosine over blankFade samples to 1 on either side
    float blankWeight(int64_t m)
    {
        std::vector<std::pair<int64_t, int64_t>> cores;
        for (const int64_t e : edges)
            if (e > 0)
                cores.push_back({e - blankHalf, e + blankHalf + 1});
        for (const Gap& g : gaps) {
            if (g.click) {
                cores.push_back({g.from, g.to});
            } else {
                cores.push_back({g.from - blankHalf, g.from + blankHalf + 1});
                cores.push_back({g.to - blankHalf, g.to + blankHalf + 1});
            }
        }
        const int64_t riseTo = watch == Watch::Rise ? std::max(m, riseBlankFrom) + 1 : riseBlankTo;
        if (riseTo > riseBlankFrom)
            cores.push_back({riseBlankFrom, riseTo});
        auto ramp = [&](int64_t d) {
            return d >= blankFade ? 1.0f : static_cast<float>(0.5 - 0.5 * std::cos(M_PI * static_cast<double>(d) / static_cast<uint32_t>(blankFade)));
        };
        float w = 1.0f;
        for (const auto& [from, to] : cores) {
            if (m >= from && m < to)
                blankEnd = std::max(blankEnd, to);
            else if (from > m)
                w = std::min(w, ramp(from - m));
        }
        if (m < blankEnd)
            return 0.0f;
        return std::min(ramp(m - blankEnd + 1), w);
    }

    static Section section(double corner, double rate, double damping)
    {
        const double g = std::tan(M_PI * std::min(corner / rate, 0.25));
        const double a1 = 1.0 / (1.0 + g * (g + damping));
        return {a1, g * a1, g * (g * a1)};
    }

    static double pass(const Section& f, double& ic1, double& ic2, double in)
    {
        const double v3 = in - ic2;
        const double v1 = f.a1 * ic1 + f.a2 * v3;
        const double v2 = ic2 + f.a2 * ic1 + f.a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        return v2;
    }

    static void settle(Smooth& s)
    {
        s.warm = false;
        s.ic[0] = s.ic[2] = 0.0;
        s.ic[1] = s.ic[3] = s.value;
    }

    // The level: four poles, the mean while it starts.
    void smooth(Smooth& s, float in) const
    {
        if (s.warm) {
            s.sum += in;
            s.value = s.sum / ++s.count;
            if (s.count >= ahead)
                settle(s);
            return;
        }
        s.value = pass(levels[1], s.ic[2], s.ic[3], pass(levels[0], s.ic[0], s.ic[1], in));
    }

    // The range of the fast low-pass over the whole blocks before block b
    // (the first input's level before the start).
    void range(int64_t b, float& lo, float& hi) const
    {
        lo = std::numeric_limits<float>::max();
        hi = -lo;
        for (int64_t j = b - guardBlocks; j < b; ++j) {
            const float v = j < 0 ? firstIn : fast[j];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }

    // The level beside input k within the range for the block holding k
    // less the lag, which moves from the block before's in a straight line
    // over the block's outputs.
    float guarded(int64_t k, float lv) const
    {
        const int64_t last = k - guardLag;
        const int64_t b = last >= 0 ? last / guardBlock : -((-last + guardBlock - 1) / guardBlock);
        float lo, hi, loWas, hiWas;
        range(b, lo, hi);
        range(b - 1, loWas, hiWas);
        if (lv >= std::max(lo, loWas) && lv <= std::min(hi, hiWas))
            return lv;
        const int64_t from = b * guardBlock + guardLag;
        const float t = static_cast<float>(k - from + 1) * (1.0f / static_cast<float>(guardBlock));
        return std::clamp(lv, loWas + (lo - loWas) * t, hiWas + (hi - hiWas) * t);
    }

    bool inGap(int64_t m) const
    {
        return std::any_of(gaps.begin(), gaps.end(), [&](const Gap& g) { return m >= g.from && m < g.to; });
    }

    void startWatch(Watch w, float limit, float carrier)
    {
        watch = w;
        from = carrier;
        threshold = limit;
        watchStart = last();
        age = held = tailHeld = run = 0;
        watchSum = runSum = runAbs = tailSum = 0.0;
        before = level;
        peakBefore = peak;
        riseCrestBefore = riseCrest;
        const int64_t out = last() - ahead;
        if (w == Watch::Rise && (riseBlankTo <= out || riseBlankTo <= riseBlankFrom)) {
            const int64_t first = firstFree();
            const int64_t start = before.value > 0.0 ? clickStart(first) - clickRing : first;
            riseBlankFrom = start - blankFade > out ? start : std::max(first, last() - edgeLength - clickRing);
        }
    }

    // where a click about the rise watched starts: a sample within a
    // millisecond before one off the carrier by more than it belongs to it
    int64_t clickStart(int64_t first) const
    {
        const auto carrier = static_cast<float>(before.value);
        int64_t start = std::max(watchStart, first);
        for (int64_t m = start - 1; m >= first && m >= start - edgeLength; --m)
            if (std::fabs(env[m] - carrier) > carrier)
                start = m;
        return start;
    }

    // the rise's blank kept up to `to` once its watch ends, if any of the
    // fade into it has gone out
    void keepRiseBlank(int64_t to)
    {
        riseBlankTo = last() - ahead >= riseBlankFrom - blankFade ? std::max(riseBlankFrom, to) : riseBlankFrom;
    }

    float sumOfBlock(int64_t b) const { return b < 0 ? firstIn * static_cast<float>(guardBlock) : blockSums[b]; }

    // After input `in`: a block's end, and a level step about it.
    void takeBlock(float in)
    {
        blockSum += in;
        if (static_cast<int64_t>(env.size()) % guardBlock != 0)
            return;
        blockSums.push_back(static_cast<float>(blockSum));
        blockSum = 0.0;
        const auto k = static_cast<int64_t>(blockSums.size()) - 1;
        auto inner = [&](int64_t b) -> double& { return innerSums[static_cast<size_t>(b + mean0)]; };
        innerSums.resize(static_cast<size_t>(k + 1 + mean0));
        if (k % 256 == 0) {
            outerSum = 0.0;
            for (int64_t j = k - mean0 + 1; j <= k; ++j) {
                double sum = 0.0;
                for (int64_t i = j - mean1 + 1; i <= j; ++i)
                    sum += sumOfBlock(i);
                inner(j) = sum;
                outerSum += inner(j);
            }
        } else {
            inner(k) = inner(k - 1) + sumOfBlock(k) - sumOfBlock(k - mean1);
            outerSum = outerSum + inner(k) - inner(k - mean0);
        }
        basslessMeans.push_back(static_cast<float>(outerSum * (1.0 / static_cast<double>(mean0 * mean1 * guardBlock))));
        lookForStep(k);
        if (!found)
            lookForBassStep(k);
    }

    float bassless(int64_t b) const { return basslessMeans[static_cast<size_t>(b)]; }

    // A step under bass: the 20 ms before the ramp and the 10 ms after it,
    // each even within 5 % of its mean, stepping by 2.5 dB and by more than
    // the square of the largest ratio between two of these means as far
    // apart over the 100 ms before (from the last step's settling on); its
    // edge where the ramp crosses the middle, less half its length.
    void lookForBassStep(int64_t k)
    {
        const int64_t span = mean0 + mean1 - 1;
        const int64_t after = stepHalf, edge = k - after - span + 2, apart = span + after - 1;
        const int64_t swingFrom = edge - bassBefore - apart - bassSwing;
        if (swingFrom - span < (guardFrom + guardBlock - 1) / guardBlock)
            return;
        const float last0 = bassless(edge - 1), last1 = bassless(k);
        const float near = stepRatio * (1.0f - 0.05f) / (1.0f + 0.05f);
        if (!(last0 > 0.0f && last1 > 0.0f) || (last1 < near * last0 && last0 < near * last1))
            return;
        auto evenOver = [&](int64_t end, int64_t len, float& mean) {
            float lo = bassless(end), hi = lo, sum = 0.0f;
            for (int64_t b = end - len + 1; b <= end; ++b) {
                const float v = bassless(b);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                sum += v;
            }
            mean = sum / static_cast<float>(len);
            return mean > 0.0f && hi - lo <= 0.05f * mean;
        };
        float was = 0.0f, now = 0.0f;
        if (!evenOver(edge - 1, bassBefore, was) || !evenOver(k, after, now))
            return;
        const float ratio = now > was ? now / was : was / now;
        if (ratio < stepRatio)
            return;
        float swing = 1.0f;
        for (int64_t b = swingFrom; b < edge - 1 - apart; ++b) {
            const float s0 = bassless(b), s1 = bassless(b + apart);
            if (s0 > 0.0f && s1 > 0.0f)
                swing = std::max(swing, s1 > s0 ? s1 / s0 : s0 / s1);
        }
        if (ratio < swing * swing)
            return;
        const float mid = 0.5f * (was + now);
        double cross = static_cast<double>(edge + span / 2);
        for (int64_t b = edge - 1; b < k - after + 1; ++b) {
            const float v0 = bassless(b), v1 = bassless(b + 1);
            if ((v0 - mid) * (v1 - mid) <= 0.0f && v0 != v1) {
                cross = static_cast<double>(b) + static_cast<double>((mid - v0) / (v1 - v0));
                break;
            }
        }
        found = foundExact = true;
        foundRise = now > was;
        foundBefore = was;
        foundAfter = now;
        foundAt = std::llround((cross - 0.5 * static_cast<double>(span - 1) + 0.5) * static_cast<double>(guardBlock));
    }

    // A level step in the block means about block k's end.
    void lookForStep(int64_t k)
    {
        const int64_t h = stepHalf, w = 2 * h;
        auto mean = [&](int64_t from) {
            float sum = 0.0f;
            for (int64_t j = from; j < from + h; ++j)
                sum += sumOfBlock(j);
            return sum / static_cast<float>(h * guardBlock);
        };
        const float b0 = mean(k + 1 - 2 * w - h), b1 = mean(k + 1 - 2 * w), b2 = mean(k + 1 - w - h), a1 = mean(k + 1 - w),
                    a2 = mean(k + 1 - h);
        const float was = 0.5f * (b1 + b2), now = 0.5f * (a1 + a2);
        if (!(was > 0.0f && now > 0.0f) || std::fabs(b1 - b2) > 0.1f * was || std::fabs(b0 - b1) > 0.1f * was
            || std::fabs(a1 - a2) > 0.1f * now)
            return;
        // the largest ratio between two sides next to each other over the
        // 40 ms before the step's own sides end, from the last step's settling
        // on, squared: how far the mean moves by itself
        auto side = [&](int64_t j) {
            float sum = 0.0f;
            for (int64_t i = j; i < j + w; ++i)
                sum += sumOfBlock(i);
            return sum;
        };
        float swing = 1.0f;
        const int64_t end = k + 1 - w;
        for (int64_t j = std::max(end - 2 * w - swingBlocks, (guardFrom + guardBlock - 1) / guardBlock); j <= end - 2 * w; ++j) {
            const float s0 = side(j), s1 = side(j + w);
            if (s0 > 0.0f && s1 > 0.0f)
                swing = std::max(swing, s1 > s0 ? s1 / s0 : s0 / s1);
        }
        const float ratio = now > was ? now / was : was / now;
        if (ratio >= stepRatio && ratio >= swing * swing) {
            found = true;
            foundExact = false;
            foundRise = now > was;
            foundBefore = was;
            foundAfter = now;
            foundAt = (k + 1 - w) * guardBlock;
        }
    }

    // The range's blocks, a rise's watch late in whole blocks, at each
    // block's end: a click's samples count as its carrier, a block no
    // click touches is its own sum.
    void takeClean()
    {
        const int64_t late = std::max<int64_t>(1, std::min((riseWatch + guardBlock - 1) / guardBlock, guardLag / guardBlock));
        const auto b = static_cast<int64_t>(blockSums.size()) - 1 - late;
        if ((last() + 1) % guardBlock != 0 || b < 0)
            return;
        const int64_t from = b * guardBlock, to = from + guardBlock;
        double sum = blockSums[b];
        if (std::any_of(gaps.begin(), gaps.end(), [&](const Gap& g) { return g.click && g.from < to && g.to > from; })) {
            sum = 0.0;
            for (int64_t k = from; k < to; ++k) {
                float v = env[k];
                for (const Gap& g : gaps)
                    if (g.click && k >= g.from && k < g.to)
                        v = g.mean;
                sum += v;
            }
        }
        fast.push_back(static_cast<float>(pass(guardFilter, guardIc1, guardIc2, sum / static_cast<double>(guardBlock))));
    }

    // (the crests from the samples under `under`: after a fall, under its
    // threshold)
    void startStep(int64_t e, bool rise, float under = std::numeric_limits<float>::infinity())
    {
        if (edges.size() == 4)
            edges.pop_back();
        edges.push_back(e);
        guardFrom = e + guardSettle;
        if (rise) {
            riseEdge = e;
            ringEnd = e + ringLength;
        } else {
            fallEdge = e;
        }
        level = Smooth{};
        // after a fall, the crests from past the edge's millisecond (unless
        // all of that is digital silence)
        const int64_t crestFrom = rise ? e : std::min(e + edgeLength, last());
        float all = 0.0f, past = 0.0f;
        for (int64_t m = e; m <= last(); ++m) {
            smooth(level, env[m]);
            if (env[m] < under) {
                all = std::max(all, env[m]);
                if (m >= crestFrom)
                    past = std::max(past, env[m]);
            }
        }
        peak = riseCrest = past > 0.0f ? past : all;
    }

    // A level step found at the last block's end, when nothing else is
    // under way: its edge where a block's mean about it passes the middle.
    // The envelope's mean over [from, to), gaps left out.
    float meanBetween(int64_t from, int64_t to) const
    {
        double sum = 0.0, all = 0.0;
        int64_t count = 0;
        for (int64_t k = from; k < to; ++k) {
            all += env[k];
            if (!inGap(k)) {
                sum += env[k];
                ++count;
            }
        }
        const double mean = count > 0 ? sum / static_cast<double>(count) : to > from ? all / static_cast<double>(to - from) : here;
        return static_cast<float>(mean);
    }

    bool takeLevelStep()
    {
        found = false;
        if (watch != Watch::None || !edges.empty() || !gaps.empty() || level.warm)
            return false;
        const int64_t bl = guardBlock;
        const float mid = 0.5f * (foundBefore + foundAfter);
        const int64_t first = std::max(std::max<int64_t>({last() - ahead + 1, 0}), foundAt - bl);
        const int64_t to = std::min(last() - bl / 2, foundAt + bl);
        if (first - bl / 2 <= last() - ahead)
            return false;
        // (one found under bass is where it was found)
        int64_t e = foundExact ? std::max(first, foundAt) : first;
        for (; !foundExact && e < to; ++e) {
            double sum = 0.0;
            for (int64_t m = e - bl / 2; m < e - bl / 2 + bl; ++m)
                sum += env[m];
            const auto mean = static_cast<float>(sum / static_cast<double>(bl));
            if (foundRise ? mean > mid : mean < mid)
                break;
        }
        // an edge within the reading ahead of the last: the carrier up to it
        // is the envelope's mean over what is left between them, past the
        // last one's ringing (the level took in what lies past this one)
        const int64_t previous = std::max(riseEdge, fallEdge), from = std::max(last() - ahead + 1, previous + ringLength);
        if (e < previous + ahead && from < e)
            here = meanBetween(from, e);
        startStep(e, foundRise);
        return true;
    }

    void confirm()
    {
        const bool rise = watch == Watch::Rise;
        const float mid = 0.5f * (from + static_cast<float>(watchSum / static_cast<double>(age)));
        auto past = [&](int64_t m) { return rise ? env[m] > mid : env[m] < mid; };
        const int64_t first = std::max<int64_t>({last() - ahead + 1, edges.empty() ? 0 : edges.back() + 1, 0});
        int64_t e = watchStart;
        while (e > first && past(e - 1))
            --e;
        while (e < last() && !past(e))
            ++e;
        startStep(e, rise, rise ? std::numeric_limits<float>::infinity() : threshold);
        if (rise)
            keepRiseBlank(e - blankHalf);
        if (!rise && edges.size() == 1)
            here = static_cast<float>(before.value);
        watch = Watch::None;
    }

    int64_t firstFree() const
    {
        return std::max<int64_t>(
            {last() - ahead + 1, edges.empty() ? -1 : edges.back(), gaps.empty() ? 0 : gaps.back().to, 0});
    }

    // A rise not kept: left out of the level and the crests, and played
    // against the carrier, within full modulation.
    // the envelope's mean over the last millisecond past the click's threshold
    bool burstGoesOn() const
    {
        double sum = 0.0;
        for (int64_t k = std::max<int64_t>(0, last() + 1 - edgeLength); k <= last(); ++k)
            sum += std::fabs(env[k]);
        return sum > static_cast<double>(clickOver) * edgeLength;
    }

    void dismissClick()
    {
        watch = Watch::None;
        const auto carrier = static_cast<float>(before.value);
        auto over = [&](int64_t m) { return std::fabs(env[m] - carrier) > carrier; };
        const int64_t first = firstFree();
        int64_t start = clickStart(first);
        auto held = [&](int64_t m) {
            const int64_t a = std::max({m - edgeLength + 1, last() - ahead, int64_t{0}});
            double sum = 0.0;
            for (int64_t k = a; k <= m; ++k)
                sum += std::fabs(env[k] - carrier);
            return sum > 0.75 * static_cast<double>(carrier) * static_cast<double>(m + 1 - a);
        };
        int64_t to = last();
        while (to > start && !(over(to - 1) && held(to - 1)))
            --to;
        if (!(carrier > 0.0f) || to <= start) {
            keepRiseBlank(watchStart + 1 + clickRing);
            return;
        }
        start = std::max(first, start - clickRing);
        clickOver = threshold;
        const bool goesOn = burstGoesOn();
        clickHold = goesOn ? last() + 1 + clickRing : 0;
        to = goesOn ? last() : std::min(to + clickRing, last());
        gaps.push_back({start, to, carrier, true});
        keepRiseBlank(start);
        level = before;
        peak = peakBefore;
        riseCrest = riseCrestBefore;
        for (int64_t m = to; m < last(); ++m) {
            smooth(level, env[m]);
            takeCrests(env[m]);
        }
    }

    void dismiss()
    {
        if (watch == Watch::Rise) {
            dismissClick();
            return;
        }
        const bool fall = watch == Watch::Fall;
        const bool gap = fall && run > 0 && runAbs < (1.0f / 16.0f) * from * run;
        // else the longest run under the threshold after the first broke,
        // among the samples the watch took in, if it lies near 0 (the first
        // of equal ones)
        int64_t lateFrom = 0, lateLength = 0;
        double lateSum = 0.0, lateAbs = 0.0;
        if (fall && !gap) {
            const int64_t taken = watchStart + age;
            for (int64_t k = watchStart + run; k < taken;) {
                if (env[k] >= threshold) {
                    ++k;
                    continue;
                }
                int64_t end = k;
                double sum = 0.0, mag = 0.0;
                while (end < taken && env[end] < threshold) {
                    sum += env[end];
                    mag += std::fabs(env[end]);
                    ++end;
                }
                if (end - k > lateLength) {
                    lateFrom = k;
                    lateLength = end - k;
                    lateSum = sum;
                    lateAbs = mag;
                }
                k = end;
            }
        }
        const bool late = lateLength > 0 && lateAbs < (1.0f / 16.0f) * from * lateLength;
        watch = Watch::None;
        if (!gap && !late)
            return;
        const int64_t first = firstFree();
        int64_t start = std::max(gap ? watchStart : lateFrom, first);
        double sum = gap ? runSum : lateSum;
        while (gap && start > first && env[start - 1] < threshold)
            sum += env[--start];
        const int64_t to = gap ? watchStart + run : lateFrom + lateLength;
        if (to <= start)
            return;
        gaps.push_back({start, to, static_cast<float>(sum / static_cast<double>(to - start)), false});
        level = before;
        for (int64_t m = to; m < last(); ++m)
            smooth(level, env[m]);
    }

    bool watchSample(float in)
    {
        if (watch != Watch::Rise && std::fabs(in) > 2.0f * riseCrest) {
            if (watch == Watch::Fall)
                dismiss();
            startWatch(Watch::Rise, 2.0f * peak, static_cast<float>(level.value));
        } else if (watch == Watch::None && in < 0.4f * level.value && last() >= edgeLength
                   && env[last() - edgeLength] > 2.5f * in) {
            // down a fade the level (the carrier its delay back) lies above
            // the carrier the fall comes from: the last fall watch's whole
            // blocks then stand for it
            float was = static_cast<float>(level.value);
            // an in-phase input's, against the envelope beside it where
            // that was given for the whole watch before the fall
            if (last() >= std::max(fallEdge, riseEdge) + ahead + fallWatch && inPhase && besideSince >= 0
                && last() - fallWatch >= besideSince) {
                double sum = 0.0;
                for (int64_t k = last() - fallWatch; k < last(); ++k)
                    sum += beside[static_cast<size_t>(k)];
                was = std::min(was, static_cast<float>(sum / static_cast<double>(fallWatch)));
            }
            if (last() >= std::max(fallEdge, riseEdge) + ahead + fallWatch && !inPhase) {
                const int64_t blocks = std::max<int64_t>(1, fallWatch / guardBlock), end = static_cast<int64_t>(blockSums.size());
                double sum = 0.0;
                for (int64_t b = end - blocks; b < end; ++b)
                    sum += sumOfBlock(b);
                was = std::min(was, static_cast<float>(sum / static_cast<double>(blocks * guardBlock)));
            }
            if (was > 0.0f && in < 0.4f * was)
                startWatch(Watch::Fall, 0.5f * was, was);
        }
        if (watch == Watch::None)
            return false;
        ++age;
        watchSum += in;
        const bool rise = watch == Watch::Rise;
        held += rise ? in > threshold : in < threshold;
        if (!rise && in < threshold && run + 1 == age) {
            ++run;
            runSum += in;
            runAbs += std::fabs(in);
        }
        const float keep = rise ? 0.5f : 0.9f;
        const int64_t length = rise ? riseWatch : fallWatch;
        if (rise && age > length - riseTail) {
            tailHeld += in > threshold;
            tailSum += in;
        }
        // a rise well above the carrier before: its mean past 1.8 times it,
        // over the tail the last quarter's too
        auto steady = [&](double sum, int64_t count) { return sum / static_cast<double>(count) >= 1.8f * from; };
        auto lastQuarter = [&] {
            const int64_t n = std::max<int64_t>(1, riseTail / 4);
            double sum = 0.0;
            for (int64_t m = last() - n + 1; m <= last(); ++m)
                sum += env[static_cast<size_t>(m)];
            return sum >= 1.8f * from * static_cast<uint32_t>(n);
        };
        const bool missed = static_cast<float>(age - held) > (1.0f - keep) * static_cast<float>(length);
        const bool steadyRise = rise && (missed || age == length) && steady(watchSum, age);
        // a rise whose watch ends without it is a click
        if ((missed && !steadyRise)
            || (age == length && rise && (missed || static_cast<float>(tailHeld) < keep * static_cast<float>(riseTail))
                && !(steadyRise && steady(tailSum, riseTail) && lastQuarter()))) {
            dismiss();
        } else if (age == length) {
            confirm();
            return true;
        }
        return false;
    }

    float step(float in, float& lv)
    {
        const float heard = here; // beside the output given last
        env.push_back(in);
        const bool levelStep = found;
        takeBlock(in);
        const bool started = levelStep && takeLevelStep();
        const bool confirmed = watchSample(in) || started;
        // a click goes on while its samples keep coming, held out of the
        // level and the crests
        const bool held = watch == Watch::None && last() < clickHold;
        if (held) {
            if (burstGoesOn())
                clickHold = std::max(clickHold, last() + 1 + clickRing);
            if (!gaps.empty() && gaps.back().click && gaps.back().to == last())
                gaps.back().to = last() + 1;
        } else if (watch != Watch::Fall) {
            takeCrests(in);
        }
        takeClean();
        if (!confirmed && !held)
            smooth(level, in);
        lv = static_cast<float>(level.value);
        const int64_t m = last() - ahead;
        const float weight = m >= 0 ? blankWeight(m) : 1.0f;
        const bool quiet = watch != Watch::Rise && edges.empty() && m >= ringEnd && m >= fallEdge && m >= guardFrom;
        if (quiet)
            lv = guarded(last(), lv);
        const bool edge = !edges.empty() && m == edges.front();
        if (edge)
            edges.pop_front();
        // the level, but held through a rise's watch and up to a step's
        // edge; between two steps the envelope's mean, gaps left out
        if (edge && !edges.empty()) {
            here = meanBetween(std::min(m + ringLength, edges.front() - 1), edges.front());
        } else if (edge && watch == Watch::Rise) {
            here = static_cast<float>(before.value);
        } else if (edge || (watch != Watch::Rise && edges.empty())) {
            here = quiet ? lv : static_cast<float>(level.value);
        }
        if (watch == Watch::Fall || fallEdge > m)
            lv = std::max(lv, here);
        if (watch == Watch::Rise || riseEdge > m + riseLead)
            lv = std::min(lv, here);
        if (m < 0)
            return 0.0f;
        if (!edge && !gaps.empty() && m >= gaps.front().from) {
            const Gap g = gaps.front();
            if (m + 1 >= g.to)
                gaps.pop_front();
            return g.click ? 0.0f : (env[m] - g.mean) * weight; // a click is blanked
        }
        if (m >= riseEdge && m < ringEnd)
            lv = std::max(lv, env[m]);
        double carrier = here;
        if (m - glideAt < blankFade) {
            const int64_t d = m - glideAt;
            const float in = d >= blankFade ? 1.0f : static_cast<float>(0.5 - 0.5 * std::cos(M_PI * static_cast<double>(d) / static_cast<uint32_t>(blankFade)));
            carrier = here + (glideFrom - here) * (1.0 - in);
        }
        // a carrier that jumps where nothing is blanked glides from where it was
        if (weight > 0.0f && gaveAt == m - 1
            && std::fabs(here - heard) > 0.01f * std::max({std::fabs(heard), std::fabs(here), peak})) {
            glideFrom = carrier = gave;
            glideAt = m;
        }
        gave = carrier;
        gaveAt = m;
        return (env[m] - static_cast<float>(carrier)) * weight;
    }
};

// Deterministic noise: uniform in [-0.5, 0.5), and a Gaussian from it.
struct Noise {
    uint32_t seed;
    float uniform()
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    float gauss() { return (uniform() + uniform() + uniform() + uniform()) * 1.7320508f; }
};

double at(size_t i)
{
    return static_cast<double>(i) / kRate;
}

size_t samples(double seconds)
{
    return static_cast<size_t>(seconds * kRate);
}

// A carrier of `level` with `depth` of tone and bass, and a little noise.
float am(size_t i, double level, double depth, Noise& r)
{
    const double mod = 0.75 * std::sin(2 * M_PI * 1000.0 * at(i)) + 0.25 * std::sin(2 * M_PI * 45.0 * at(i));
    return static_cast<float>(level * (1.0 + depth * mod) + 0.002 * std::fabs(r.gauss()));
}

std::vector<float> fadingAm()
{
    Noise r{1};
    std::vector<float> x(samples(3.0));
    for (size_t i = 0; i < x.size(); ++i) // 20 dB deep, twice a second, down to nearly nothing once
        x[i] = am(i, std::pow(10.0, -(0.5 - 0.5 * std::cos(2 * M_PI * 0.7 * at(i)))) * (i > samples(2.0) ? 0.01 : 1.0), 0.9, r);
    return x;
}

// Carriers of the given levels, each for `seconds`, modulated.
std::vector<float> steps(std::vector<double> levels, double seconds)
{
    Noise r{2};
    std::vector<float> x;
    for (double level : levels)
        for (size_t i = 0; i < samples(seconds); ++i)
            x.push_back(am(x.size(), level, 0.5, r));
    return x;
}

std::vector<float> stepsUpAndDown20dB()
{
    return steps({0.1, 1.0, 0.1, 1.0}, 0.7);
}

std::vector<float> stepsUpAndDown40dB()
{
    return steps({1.0, 0.01, 1.0, 0.01, 0.01}, 0.6);
}

// Steps of 3 and 6 dB under a tone, which only the envelope's mean tells
// from a fade.
std::vector<float> smallSteps()
{
    Noise r{7};
    std::vector<float> x;
    for (const double level : {1.0, 1.41, 1.0, 2.0, 1.0, 0.5})
        for (size_t i = 0; i < samples(0.4); ++i) {
            const double t = at(x.size());
            x.push_back(static_cast<float>(level * (1.0 + 0.5 * std::sin(2 * M_PI * 1000.0 * t)) + 0.002 * std::fabs(r.gauss())));
        }
    return x;
}

// Dropouts of 10, 50, 200 and 500 ms to the noise, and one down by half.
std::vector<float> dropouts()
{
    Noise r{3};
    std::vector<float> x;
    for (double ms : {10.0, 50.0, 200.0, 500.0, 120.0}) {
        for (size_t i = 0; i < samples(0.3); ++i)
            x.push_back(am(x.size(), 1.0, 0.7, r));
        const double depth = ms == 120.0 ? 0.5 : 0.001;
        for (size_t i = 0; i < samples(ms / 1000.0); ++i)
            x.push_back(am(x.size(), depth, 0.7, r));
    }
    return x;
}

// Clicks of one sample and bursts of 3 ms, ten and thirty times the carrier.
std::vector<float> clicks()
{
    Noise r{4};
    std::vector<float> x(samples(2.5));
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = am(i, 0.5, 0.8, r);
        if (i % samples(0.1) == 17)
            x[i] *= 10.0f;
        if (i % samples(0.37) < samples(0.003))
            x[i] *= 30.0f;
    }
    return x;
}

// Bursts of static crashes of 0.1, 0.5 and 2 s, a sample in three at 15
// to 45 times the carrier: too few of a watch's samples keep them for a
// carrier, so they are blanked as clicks, each held on after its watch
// while the envelope's mean over a millisecond stays past its threshold.
std::vector<float> longBursts()
{
    Noise r{8};
    std::vector<float> x;
    for (const double seconds : {0.1, 0.5, 2.0}) {
        for (size_t i = 0; i < samples(0.4); ++i)
            x.push_back(am(x.size(), 0.5, 0.8, r));
        for (size_t i = 0; i < samples(seconds); ++i) {
            const float v = am(x.size(), 0.5, 0.8, r);
            x.push_back(i % 3 == 0 ? v * (30.0f + 30.0f * r.uniform()) : v);
        }
    }
    for (size_t i = 0; i < samples(0.4); ++i)
        x.push_back(am(x.size(), 0.5, 0.8, r));
    return x;
}

// The magnitude of Gaussian noise: watches start and end all the time.
std::vector<float> noise()
{
    Noise r{5};
    std::vector<float> x(samples(2.0));
    for (float& v : x)
        v = std::hypot(r.gauss(), r.gauss()) * 0.3f;
    return x;
}

// A synchronous detector's in-phase output: noisy enough to go below zero,
// with stretches where the loop holds the carrier upside down, and digital
// silence.
std::vector<float> inPhase()
{
    Noise r{6};
    std::vector<float> x(samples(3.0));
    for (size_t i = 0; i < x.size(); ++i) {
        const float sign = (i / samples(0.45)) % 3 == 2 ? -1.0f : 1.0f;
        x[i] = sign * am(i, 0.2, 0.95, r) + 0.15f * r.gauss();
        if (i > samples(2.2) && i < samples(2.6))
            x[i] = 0.0f;
    }
    return x;
}

// An in-phase output down a fast flat fade (30 dB at 1.5 Hz), where the level
// lies well above the carrier a fall starts from, held upside down for a
// while.
std::vector<float> fadingInPhase()
{
    Noise r{7};
    std::vector<float> x(samples(3.0));
    for (size_t i = 0; i < x.size(); ++i) {
        const float sign = i > samples(1.6) && i < samples(1.9) ? -1.0f : 1.0f;
        const double depth = std::pow(10.0, -1.5 * (0.5 - 0.5 * std::cos(2 * M_PI * 1.5 * at(i))));
        x[i] = sign * am(i, depth, 0.9, r) + 0.01f * r.gauss();
    }
    return x;
}

// A fast flat fade (25 dB at 1.5 Hz) under 64 Hz bass, whose cycles leave part
// of one over in a level step's halves, then steps of 4 dB up and down under
// 100 Hz bass, which a half holds whole: the fade's own swing is no step,
// the steps after it are.
std::vector<float> fadingBass()
{
    Noise r{9};
    std::vector<float> x;
    auto push = [&](double level, double bassHz) {
        const double t = at(x.size());
        const double mod = 0.4 * std::sin(2 * M_PI * 848.0 * t) + 0.35 * std::sin(2 * M_PI * bassHz * t);
        x.push_back(static_cast<float>(level * (1.0 + mod) + 0.002 * std::fabs(r.gauss())));
    };
    for (size_t i = 0; i < samples(2.0); ++i)
        push(std::pow(10.0, -1.25 * (0.5 - 0.5 * std::cos(2 * M_PI * 1.5 * at(i)))), 64.0);
    for (const double level : {1.0, 1.58, 1.0, 0.63})
        for (size_t i = 0; i < samples(0.4); ++i)
            push(level, 100.0);
    return x;
}

// The whole signal ten times as strong for 36 to 39 ms: kept long enough to
// count as a step up, its end a step down found within the reading ahead of
// the first, so the carrier between them is their own mean.
std::vector<float> swells()
{
    Noise r{10};
    std::vector<float> x;
    for (const double ms : {36.0, 37.0, 38.0, 39.0}) {
        for (size_t i = 0; i < samples(0.35); ++i)
            x.push_back(am(x.size(), 0.1, 0.5, r));
        for (size_t i = 0; i < samples(ms / 1000.0); ++i)
            x.push_back(am(x.size(), 1.0, 0.5, r));
    }
    for (size_t i = 0; i < samples(0.35); ++i)
        x.push_back(am(x.size(), 0.1, 0.5, r));
    return x;
}

// Steps of 10 dB up (and back) under 100 Hz bass at 50 % and a tone at 30 %,
// which keep under twice the old crests more than half the time but steady,
// and between them a burst of static as strong, which does not.
std::vector<float> deepBassSteps()
{
    Noise r{11};
    std::vector<float> x;
    auto push = [&](double level, double noise) {
        const double t = at(x.size());
        const double mod = 0.5 * std::cos(2 * M_PI * 100.0 * t) + 0.3 * std::cos(2 * M_PI * 1000.0 * t);
        x.push_back(static_cast<float>(std::fabs(level * (1.0 + mod) + noise * r.gauss()) + 0.002 * std::fabs(r.gauss())));
    };
    for (const double level : {0.1, 0.316, 0.1, 0.316, 0.1})
        for (size_t i = 0; i < samples(0.4); ++i)
            push(level, 0.0);
    for (size_t i = 0; i < samples(0.06); ++i)
        push(0.1, 0.3);
    for (size_t i = 0; i < samples(0.4); ++i)
        push(0.1, 0.0);
    return x;
}

struct EnvelopeCase {
    const char* name;
    std::vector<float> (*make)();
    std::vector<size_t> calls;  // lengths of the execute calls, repeated to the end
    std::vector<size_t> resets; // the tracker is reset before these samples
    // an in-phase input's calls take the channel's envelope beside it
    // (its magnitude) but for every `besideSkipped`th (0: none skipped)
    bool beside = false;
    size_t besideSkipped = 0;
};

const EnvelopeCase kCases[] = {
    {"FadingAmMixedBlocks", fadingAm, {480, 1, 4096, 7}, {}},
    {"FadingAmOneByOne", fadingAm, {1}, {}},
    {"Steps20dBBlocks4096", stepsUpAndDown20dB, {4096}, {}},
    {"Steps20dBBlocks7", stepsUpAndDown20dB, {7}, {}},
    {"Steps40dBMixedBlocks", stepsUpAndDown40dB, {4096, 7, 480, 1}, {}},
    {"SmallStepsMixedBlocks", smallSteps, {7, 480, 1, 4096}, {}},
    {"SmallStepsResets", smallSteps, {480}, {20000, 38000}},
    {"DropoutsBlocks480", dropouts, {480}, {}},
    {"DropoutsMixedBlocks", dropouts, {7, 4096, 1, 480}, {}},
    {"ClicksMixedBlocks", clicks, {1, 480, 7, 4096}, {}},
    {"DeepBassStepsMixedBlocks", deepBassSteps, {7, 4096, 1, 480}, {}},
    {"DeepBassStepsResets", deepBassSteps, {480}, {30000, 60000}},
    {"LongBurstsMixedBlocks", longBursts, {480, 7, 4096, 1}, {}},
    {"LongBurstsResets", longBursts, {480}, {21000, 50000, 50001, 130000}},
    {"NoiseMixedBlocks", noise, {4096, 480, 7, 1}, {}},
    {"InPhaseMixedBlocks", inPhase, {480, 4096, 1, 7}, {}},
    {"InPhaseResets", inPhase, {4096, 7}, {1, 100, 5000, 70000, 70001, 100000}},
    {"InPhaseBesideMixedBlocks", inPhase, {480, 4096, 1, 7}, {}, true},
    {"FadingInPhaseBesideSometimes", fadingInPhase, {480, 7, 4096, 1, 960}, {}, true, 3},
    {"FadingInPhaseBesideResets", fadingInPhase, {4096, 7, 480}, {1, 100, 5000, 70000, 70001, 100000}, true, 5},
    {"FadingInPhaseBeside", fadingInPhase, {480, 1, 4096, 7}, {}, true},
    {"SwellsMixedBlocks", swells, {480, 1, 7, 4096}, {}},
    {"FadingBassMixedBlocks", fadingBass, {7, 4096, 480, 1}, {}},
    {"FadingBassResets", fadingBass, {480}, {30000, 30001, 99000}},
    {"StepsResets", stepsUpAndDown40dB, {480, 1}, {33600, 36000, 37000, 60000}},
    {"DropoutsResets", dropouts, {1, 4096}, {15000, 15400, 40000}},
};

void PrintTo(const EnvelopeCase& c, std::ostream* os)
{
    *os << c.name;
}

class CarrierTracker : public ::testing::TestWithParam<EnvelopeCase> {};

// The audio and levels of `x` through a tracker, in calls of the case's
// lengths.
template <typename Tracker, typename Reset, typename Execute>
void track(const EnvelopeCase& c, std::vector<float>& x, std::vector<float>* levels, const std::vector<float>* beside,
           Tracker q, Reset reset, Execute execute)
{
    size_t nextReset = 0;
    for (size_t i = 0, k = 0; i < x.size(); ++k) {
        while (nextReset < c.resets.size() && c.resets[nextReset] <= i) {
            reset(q);
            ++nextReset;
        }
        size_t len = std::min(c.calls[k % c.calls.size()], x.size() - i);
        if (nextReset < c.resets.size())
            len = std::min(len, c.resets[nextReset] - i);
        const bool skipped = c.besideSkipped > 0 && k % c.besideSkipped == c.besideSkipped - 1;
        execute(q, x.data() + i, levels ? levels->data() + i : nullptr, len,
                beside && !skipped ? beside->data() + i : nullptr);
        i += len;
    }
}

size_t firstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i]))
            return i;
    return a.size();
}

// What a call asks of the tracker: its audio, its levels or both.
enum class Asked { AudioAndLevels, Audio, Levels };

const char* nameOf(Asked a)
{
    return a == Asked::AudioAndLevels ? "audio and levels" : a == Asked::Audio ? "audio" : "levels";
}

TEST_P(CarrierTracker, GivesThePlainTrackersSamplesBitForBit)
{
    const EnvelopeCase& c = GetParam();
    const std::vector<float> envelope = c.make();
    for (Asked asked : {Asked::AudioAndLevels, Asked::Audio, Asked::Levels}) {
        const bool withLevels = asked != Asked::Audio;
        std::vector<float> plain = envelope, fast = envelope;
        std::vector<float> plainLevels(envelope.size()), fastLevels(envelope.size());
        // an in-phase output's tracker is told so; the level alone takes no
        // envelope beside it
        const bool sync = c.make == inPhase || c.make == fadingInPhase;
        std::vector<float> magnitude(envelope.size());
        std::transform(envelope.begin(), envelope.end(), magnitude.begin(), [](float v) { return std::fabs(v); });
        const std::vector<float>* beside = c.beside && asked != Asked::Levels ? &magnitude : nullptr;
        PlainCarrier reference(kRate, sync);
        track(c, plain, withLevels ? &plainLevels : nullptr, beside, &reference, [](PlainCarrier* p) { p->reset(); },
              [](PlainCarrier* p, float* x, float* l, size_t n, const float* e) { p->execute(x, l, n, e); });
        solkat::solkat_carrier q = solkat::solkat_carrier_create(kRate, sync);
        ASSERT_NE(q, nullptr);
        if (asked == Asked::Levels) {
            // the level alone leaves the envelope as it was
            track(c, fast, &fastLevels, beside, q, solkat::solkat_carrier_reset,
                  [](solkat::solkat_carrier t, float* x, float* l, size_t n, const float*) {
                      solkat::solkat_carrier_level(t, x, l, n);
                  });
            plain = envelope;
        } else {
            track(c, fast, withLevels ? &fastLevels : nullptr, beside, q, solkat::solkat_carrier_reset,
                  [](solkat::solkat_carrier t, float* x, float* l, size_t n, const float* e) {
                      solkat::solkat_carrier_execute(t, x, l, n, e);
                  });
        }
        solkat::solkat_carrier_destroy(q);
        const size_t audioAt = firstDifference(plain, fast), levelAt = firstDifference(plainLevels, fastLevels);
        EXPECT_EQ(audioAt, envelope.size()) << "audio differs, " << nameOf(asked) << " asked, at " << audioAt << ": "
                                            << plain[std::min(audioAt, plain.size() - 1)] << " against "
                                            << fast[std::min(audioAt, fast.size() - 1)];
        EXPECT_EQ(levelAt, envelope.size()) << "level differs, " << nameOf(asked) << " asked: "
                                            << plainLevels[std::min(levelAt, plain.size() - 1)] << " against "
                                            << fastLevels[std::min(levelAt, fast.size() - 1)];
    }
}

INSTANTIATE_TEST_SUITE_P(Envelopes, CarrierTracker, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EnvelopeCase>& info) { return std::string(info.param.name); });

}
