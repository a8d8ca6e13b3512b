#include "common/samples.h"

#include <atomic>
#include <cstring>

#include "solkat.h"

namespace {
std::atomic<bool> gFloatSamples{false};

inline int32_t s24(const uint8_t* p)
{
    const int32_t v = static_cast<int32_t>(p[0]) | (static_cast<int32_t>(p[1]) << 8) | (static_cast<int32_t>(p[2]) << 16);
    return (v & 0x800000) ? v - 0x1000000 : v;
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
    switch (w) {
    case SampleWord::U8:
        for (size_t i = 0; i < count; ++i)
            out[i] = {(in[2 * i] - 128) / 128.0f, (in[2 * i + 1] - 128) / 128.0f};
        break;
    case SampleWord::S16:
        for (size_t i = 0; i < count; ++i) {
            int16_t v[2];
            std::memcpy(v, in + 4 * i, 4);
            out[i] = {v[0] / 32768.0f, v[1] / 32768.0f};
        }
        break;
    case SampleWord::S24:
        for (size_t i = 0; i < count; ++i)
            out[i] = {s24(in + 6 * i) / 8388608.0f, s24(in + 6 * i + 3) / 8388608.0f};
        break;
    case SampleWord::S32:
        for (size_t i = 0; i < count; ++i) {
            int32_t v[2];
            std::memcpy(v, in + 8 * i, 8);
            out[i] = {static_cast<float>(v[0] / 2147483648.0), static_cast<float>(v[1] / 2147483648.0)};
        }
        break;
    case SampleWord::F32:
        for (size_t i = 0; i < count; ++i) {
            float v[2];
            std::memcpy(v, in + 8 * i, 8);
            out[i] = {v[0], v[1]};
        }
        break;
    case SampleWord::Invalid:
        for (size_t i = 0; i < count; ++i)
            out[i] = {0.0f, 0.0f};
        break;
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
