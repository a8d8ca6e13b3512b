#pragma once
// Complex samples to interleaved I/Q words as recordings store them.
#include <complex>
#include <cstdint>
#include <vector>

namespace testgen {

struct SampleFormat {
    int bits = 16;              // 8, 16, 24 or 32 per I or Q value
    bool isFloat = false;       // IEEE float (32 bits only)
    bool unsigned8 = true;      // 8-bit words as WAV stores them (offset 128)
    int bytesPerValue() const { return bits / 8; }
    int bytesPerFrame(int channels = 1) const { return 2 * bytesPerValue() * channels; }
};

// Appends the samples to `out`, clipping at full scale.
void encodeSamples(const std::vector<std::complex<float>>& samples, const SampleFormat& format, std::vector<uint8_t>& out);

// The inverse, for tests that check what a reader reads back.
std::vector<std::complex<float>> decodeSamples(const uint8_t* data, size_t bytes, const SampleFormat& format);

}
