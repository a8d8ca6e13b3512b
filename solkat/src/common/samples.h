#pragma once
// Conversion of recorded I/Q sample words to complex floats in [-1, 1).
// 8-bit samples are unsigned (offset 128); 16- and 24-bit signed
// little-endian; 32-bit IEEE float when the recording says so (see
// SetSampleEncoding), else signed integer.
#include <complex>
#include <cstddef>
#include <cstdint>

namespace solkat {

enum class SampleWord { U8, S16, S24, S32, F32, Invalid };

// The word type for a bit count; 32 bits are float when `floatSamples`.
SampleWord sampleWordFor(int64_t bitsPerSample, bool floatSamples);
// Bytes of one complex sample (I and Q); 0 for Invalid.
size_t complexSampleBytes(SampleWord w);
// Converts `count` complex samples from `in` (2 * count words) to `out`.
void convertSamples(SampleWord w, const uint8_t* in, size_t count, std::complex<float>* out);

// The encoding of 32-bit samples of the recording being loaded or played,
// as the program last set it (SetSampleEncoding).
bool floatSamplesSelected();

}
