#pragma once
// Four floats (or ints) handled as one value: GCC/Clang vector extensions,
// SSE2 on x86-64 and NEON on arm64, so the per-column loops of the waterfall
// run four columns at a time at any optimisation level and without
// -ffast-math. A C-style or reinterpret cast between the two keeps the bits.
// Eight at a time for the loops cloned for AVX2 (SOLKAT_AVX2_CLONE): the
// clone picked when the library loads runs them as one instruction, the
// plain one as two of four.
#include <cstddef>
#include <cstdint>

namespace solkat {

typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));
typedef float Float8 __attribute__((vector_size(32)));
typedef int32_t Int8 __attribute__((vector_size(32)));

// The sum of a[k] b[k] for k below n, in `Lanes` partial sums that each
// wait on themselves only (one running sum waits on itself every term, and
// without -ffast-math the compiler may not split it), added pairwise at the
// end.
template <size_t Lanes, typename T>
inline T splitDot(const T* a, const T* b, size_t n)
{
    static_assert(Lanes > 0 && (Lanes & (Lanes - 1)) == 0);
    T part[Lanes] = {};
    size_t k = 0;
    for (; k + Lanes <= n; k += Lanes)
        for (size_t l = 0; l < Lanes; ++l)
            part[l] += a[k + l] * b[k + l];
    for (; k < n; ++k)
        part[0] += a[k] * b[k];
    for (size_t w = Lanes / 2; w > 0; w /= 2)
        for (size_t l = 0; l < w; ++l)
            part[l] += part[l + w];
    return part[0];
}

}

// A function compiled twice, for AVX2 and for any x86-64, the loader picking
// the one the processor runs. Such a function passes eight-float values to
// no other function (their passing differs between the two): helpers it
// calls with them are inlined (SOLKAT_INLINE_LANES).
// Not under ThreadSanitizer: the loader runs the picker before the sanitizer
// has started, and its instrumented entry crashes there.
// SOLKAT_KERNEL: the same for x86-64-v3 (AVX2 with FMA), for the
// demodulator chain's loops.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define SOLKAT_AVX2_CLONE __attribute__((target_clones("avx2", "default")))
#define SOLKAT_KERNEL __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define SOLKAT_AVX2_CLONE
#define SOLKAT_KERNEL
#endif
#define SOLKAT_INLINE_LANES __attribute__((always_inline)) inline
