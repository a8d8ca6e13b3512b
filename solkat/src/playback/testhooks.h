#pragma once
// What tests may see of the sound output beyond the C entries: the samples
// the null output would have played.
#include <vector>

#define SOLKAT_TEST_API __attribute__((visibility("default")))

namespace solkat::testing {

// Start (clearing) or stop keeping what the null output takes.
SOLKAT_TEST_API void captureSound(bool on);
// Everything kept since the last call, at soundRate() samples per second.
SOLKAT_TEST_API std::vector<float> takeSoundCapture();
SOLKAT_TEST_API int soundRate();
// Times the sound output ran short while a playback was feeding it.
SOLKAT_TEST_API unsigned long long soundUnderruns();

}
