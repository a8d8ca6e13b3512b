#pragma once
// The recording the carrier tests generate: one unmodulated carrier at
// `offsetHz` from a 7.1 MHz centre, at half of full scale over faint noise.
#include "testgen/recordingparams.h"

#include <cstdint>

inline testgen::RecordingParams carrierRecording(const char* format, uint32_t rate, int bits, bool isFloat,
                                                 double offsetHz, double seconds)
{
    testgen::RecordingParams p;
    p.format = format;
    p.sampleRate = rate;
    p.sample.bits = bits;
    p.sample.isFloat = isFloat;
    p.centerFreqHz = 7100000;
    p.seconds = seconds;
    p.signal.offsetHz = offsetHz;
    p.signal.amplitude = 0.5;
    p.signal.noiseRms = 0.01;
    return p;
}
