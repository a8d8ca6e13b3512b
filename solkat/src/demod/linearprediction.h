#pragma once
// Linear prediction: a stretch of a stream continued backward the way the
// all-pole model its samples fit continues it, as audio restoration
// extends a signal past the samples it has. The model is the
// forward-backward least-squares one (the modified covariance method),
// which foretells a few tones, bass among them, to their phase; of the
// orders and loadings tried, the one whose model fitted to the stretch's
// later part best foretells its first part is kept, and what it foretells
// is taken down by the share it then missed. For noise, which nothing
// foretells, the continuation is small and soon gone.
#include <cstddef>
#include <vector>

namespace solkat {

// The `count` samples before x[0], in time order (the last one just before
// x[0]), from a model of up to `order` poles fitted to x's n samples;
// zeros where no model foretells x's first third from the rest better
// than silence does, or x holds nothing.
std::vector<float> predictBefore(const float* x, size_t n, int order, size_t count);

}
