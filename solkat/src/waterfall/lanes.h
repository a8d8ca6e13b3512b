#pragma once
// Four floats (or ints) handled as one value: GCC/Clang vector extensions,
// SSE2 on x86-64 and NEON on arm64, so the per-column loops of the waterfall
// run four columns at a time at any optimisation level and without
// -ffast-math. A C-style or reinterpret cast between the two keeps the bits.
#include <cstdint>

namespace solkat {

typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));

}
