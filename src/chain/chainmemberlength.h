#pragma once
// A chain member's exact length: the seconds of sample data from its data
// start to the end of its file, read as I/Q pairs at the chain's sample rate
// and word size (the first member's, whatever the member's own header says).
// Bytes after the sample data count as samples, as the waterfall feeder and
// libsolkat read them.
#include <cstdint>

// fileBytes >= dataStart, samplesPerSec > 0 and bitsPerSample > 0, else 0.0.
// The operations run in a fixed order, so the builder and the start check
// get the same double bit for bit.
double chainMemberSeconds(uint64_t fileBytes, uint64_t dataStart, uint64_t samplesPerSec, uint64_t bitsPerSample);
