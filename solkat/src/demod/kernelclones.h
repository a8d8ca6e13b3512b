#pragma once
// The hot loops of the demodulator chain are built twice (SOLKAT_KERNEL, in
// common/lanes.h), for x86-64-v3 (AVX2 + FMA) and for the baseline the
// package targets; the loader binds the one the CPU runs. The loops are
// written with 8-lane vectors, which the baseline build splits into SSE pairs.
#include "common/lanes.h"

namespace solkat {
typedef Float8 v8f;
typedef Int8 v8i;
}
