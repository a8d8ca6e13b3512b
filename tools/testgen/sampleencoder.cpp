#include "testgen/sampleencoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace testgen {

namespace {

void putInt(std::vector<uint8_t>& out, float v, const SampleFormat& f)
{
    const double x = std::clamp(static_cast<double>(v), -1.0, 1.0);
    if (f.isFloat) {
        const float fv = static_cast<float>(x);
        uint32_t bits = 0;
        std::memcpy(&bits, &fv, sizeof bits);
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        return;
    }
    const double full = std::ldexp(1.0, f.bits - 1) - 1.0;
    const int64_t word = static_cast<int64_t>(std::lround(x * full));
    if (f.bits == 8) {
        out.push_back(f.unsigned8 ? static_cast<uint8_t>(word + 128) : static_cast<uint8_t>(static_cast<int8_t>(word)));
        return;
    }
    const uint64_t u = static_cast<uint64_t>(word);
    for (int i = 0; i < f.bits / 8; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

float getValue(const uint8_t* p, const SampleFormat& f)
{
    if (f.isFloat) {
        uint32_t bits = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    const double full = std::ldexp(1.0, f.bits - 1) - 1.0;
    if (f.bits == 8)
        return static_cast<float>((f.unsigned8 ? static_cast<int>(p[0]) - 128 : static_cast<int8_t>(p[0])) / full);
    uint64_t u = 0;
    for (int i = 0; i < f.bits / 8; ++i)
        u |= static_cast<uint64_t>(p[i]) << (8 * i);
    const int shift = 64 - f.bits;
    const int64_t s = static_cast<int64_t>(u << shift) >> shift;
    return static_cast<float>(static_cast<double>(s) / full);
}

}

void encodeSamples(const std::vector<std::complex<float>>& samples, const SampleFormat& format, std::vector<uint8_t>& out)
{
    out.reserve(out.size() + samples.size() * static_cast<size_t>(format.bytesPerFrame()));
    for (const auto& s : samples) {
        putInt(out, s.real(), format);
        putInt(out, s.imag(), format);
    }
}

std::vector<std::complex<float>> decodeSamples(const uint8_t* data, size_t bytes, const SampleFormat& format)
{
    const size_t frame = static_cast<size_t>(format.bytesPerFrame());
    const size_t value = static_cast<size_t>(format.bytesPerValue());
    std::vector<std::complex<float>> out;
    if (frame == 0)
        return out;
    out.reserve(bytes / frame);
    for (size_t at = 0; at + frame <= bytes; at += frame)
        out.emplace_back(getValue(data + at, format), getValue(data + at + value, format));
    return out;
}

}
