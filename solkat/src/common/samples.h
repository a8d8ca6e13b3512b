#pragma once
// Conversion of recorded I/Q sample words to complex floats in [-1, 1).
// 8-bit samples are unsigned (offset 128); 16- and 24-bit signed
// little-endian; 32-bit IEEE float when the recording says so (see
// SetSampleEncoding), else signed integer. A float word that is no number
// or lies beyond +-1e12 reads as 0.
#include <complex>
#include <cstddef>
#include <cstdint>

#include "solkat.h"

namespace solkat {

enum class SampleWord { U8, S16, S24, S32, F32, Invalid };

// The word type for a bit count; 32 bits are float when `floatSamples`.
SOLKAT_API SampleWord sampleWordFor(int64_t bitsPerSample, bool floatSamples);
// Bytes of one complex sample (I and Q); 0 for Invalid.
SOLKAT_API size_t complexSampleBytes(SampleWord w);
// Converts `count` complex samples from `in` (2 * count words) to `out`.
SOLKAT_API void convertSamples(SampleWord w, const uint8_t* in, size_t count, std::complex<float>* out);
// The same, each sample multiplied by window[i] on the way [window size: count],
// in one pass over the block.
SOLKAT_API void convertSamplesWindowed(SampleWord w, const uint8_t* in, size_t count, const float* window,
                            std::complex<float>* out);

// The encoding of 32-bit samples of the recording being loaded or played,
// as the program last set it (SetSampleEncoding).
bool floatSamplesSelected();

}
