#include "common/samples.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "common/lanes.h"
#include "solkat.h"

namespace {
std::atomic<bool> gFloatSamples{false};

// One sample word (I or Q) of each encoding as a float in [-1, 1). Scaling by
// a power of two is exact, so these equal the plain quotients bit for bit.
// Each is a fixed-size load the compiler turns into vector code.
struct U8 {
    static float at(const uint8_t* p, size_t j) { return static_cast<float>(p[j] - 128) * (1.0f / 128.0f); }
};

// 16 and 32-bit signed words, full scale 2^15 and 2^31.
template <class Int>
struct Signed {
    static float at(const uint8_t* p, size_t j)
    {
        Int v;
        std::memcpy(&v, p + sizeof(Int) * j, sizeof(Int));
        constexpr float scale = 1.0f / static_cast<float>(uint64_t(1) << (8 * sizeof(Int) - 1));
        return static_cast<float>(v) * scale;
    }
};
using S16 = Signed<int16_t>;
using S32 = Signed<int32_t>;

struct S24 {
    static float at(const uint8_t* p, size_t j)
    {
        const uint8_t* b = p + 3 * j;
        // The three bytes in the top of a word, then an arithmetic shift back
        // down: the sign comes with it.
        const uint32_t u = (uint32_t(b[0]) << 8) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 24);
        return static_cast<float>(static_cast<int32_t>(u) >> 8) * (1.0f / 8388608.0f);
    }
};

// A float word that is no number, or one far past any recorder's scale (a
// damaged file), reads as silence: either would run on through every filter
// state after it, and all the audio from there would be lost.
constexpr float kFloatWordBound = 1e12f;

struct F32 {
    static float at(const uint8_t* p, size_t j)
    {
        float v;
        std::memcpy(&v, p + 4 * j, 4);
        return std::fabs(v) <= kFloatWordBound ? v : 0.0f; // (false for NaN)
    }
};

// `out` holds I and Q interleaved: 2 * count floats (std::complex<float> is
// laid out as float[2], which the language guarantees).
template <class Word>
void convert(const uint8_t* in, size_t count, float* out)
{
    for (size_t j = 0; j < 2 * count; ++j)
        out[j] = Word::at(in, j);
}

template <class Word>
void convertWindowed(const uint8_t* in, size_t count, const float* window, float* out)
{
    for (size_t i = 0; i < count; ++i) {
        out[2 * i] = Word::at(in, 2 * i) * window[i];
        out[2 * i + 1] = Word::at(in, 2 * i + 1) * window[i];
    }
}

}

namespace solkat {

SampleWord sampleWordFor(int64_t bitsPerSample, bool floatSamples)
{
    switch (bitsPerSample) {
    case 8: return SampleWord::U8;
    case 16: return SampleWord::S16;
    case 24: return SampleWord::S24;
    case 32: return floatSamples ? SampleWord::F32 : SampleWord::S32;
    default: return SampleWord::Invalid;
    }
}

size_t complexSampleBytes(SampleWord w)
{
    switch (w) {
    case SampleWord::U8: return 2;
    case SampleWord::S16: return 4;
    case SampleWord::S24: return 6;
    case SampleWord::S32:
    case SampleWord::F32: return 8;
    case SampleWord::Invalid: break;
    }
    return 0;
}

void convertSamples(SampleWord w, const uint8_t* in, size_t count, std::complex<float>* out)
{
    float* y = reinterpret_cast<float*>(out);
    switch (w) {
    case SampleWord::U8: convert<U8>(in, count, y); break;
    case SampleWord::S16: convert<S16>(in, count, y); break;
    case SampleWord::S24: convert<S24>(in, count, y); break;
    case SampleWord::S32: convert<S32>(in, count, y); break;
    case SampleWord::F32: convert<F32>(in, count, y); break;
    case SampleWord::Invalid: std::fill(out, out + count, std::complex<float>{}); break;
    }
}

SOLKAT_AVX2_CLONE void convertSamplesWindowed(SampleWord w, const uint8_t* in, size_t count, const float* window,
                                              std::complex<float>* out)
{
    float* y = reinterpret_cast<float*>(out);
    switch (w) {
    case SampleWord::U8: convertWindowed<U8>(in, count, window, y); break;
    case SampleWord::S16: convertWindowed<S16>(in, count, window, y); break;
    case SampleWord::S24: convertWindowed<S24>(in, count, window, y); break;
    case SampleWord::S32: convertWindowed<S32>(in, count, window, y); break;
    case SampleWord::F32: convertWindowed<F32>(in, count, window, y); break;
    case SampleWord::Invalid: std::fill(out, out + count, std::complex<float>{}); break;
    }
}

bool floatSamplesSelected()
{
    return gFloatSamples.load();
}

}

extern "C" void SetSampleEncoding(int64_t floatSamples)
{
    gFloatSamples.store(floatSamples != 0);
}
