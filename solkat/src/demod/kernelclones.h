#pragma once
// The hot loops of the demodulator chain are built twice, for x86-64-v3
// (AVX2 + FMA) and for the baseline the package targets; the loader binds the
// one the CPU runs. The loops are written with 8-float vectors, which the
// baseline build splits into SSE pairs. Under ThreadSanitizer the loader
// would run the choosing code before the sanitizer's runtime is up, so that
// build keeps the baseline only.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define SOLKAT_KERNEL __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define SOLKAT_KERNEL
#endif

namespace solkat {
typedef float v8f __attribute__((vector_size(32)));
}
