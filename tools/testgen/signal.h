#pragma once
// Synthetic complex baseband signals for test recordings: a carrier at an
// offset from the centre frequency, optionally modulated by an audio tone,
// plus optional deterministic noise. Everything is reproducible.
#include <complex>
#include <cstdint>
#include <vector>

namespace testgen {

enum class Modulation {
    None,  // plain carrier
    AM,    // carrier × (1 + depth·cos(audio))
    FM,    // phase deviation deviationHz at audioHz
    USB,   // single tone at offset + audioHz (suppressed carrier)
    LSB,   // single tone at offset − audioHz (suppressed carrier)
};

struct Signal {
    double offsetHz = 10000;  // carrier offset from the centre frequency [Hz]
    double amplitude = 0.5;   // peak of the carrier, full scale 1.0
    Modulation modulation = Modulation::None;
    double audioHz = 1000;       // modulating tone [Hz]
    double depth = 0.5;          // AM modulation index, 0..1
    double deviationHz = 3000;   // FM peak deviation [Hz]
    double noiseRms = 0;         // RMS of added complex noise, full scale 1.0
    // The carrier is keyed on from keyOnSeconds to keyOffSeconds of the
    // recording and silent outside (the noise stays); both < 0: always on.
    double keyOnSeconds = -1;
    double keyOffSeconds = -1;
    uint32_t noiseSeed = 1;
};

// `frames` complex samples at `sampleRate` Hz, starting at sample `first`
// (so a long recording can be made block by block with the same result).
std::vector<std::complex<float>> synthesize(const Signal& s, double sampleRate, uint64_t first, uint64_t frames);

}
