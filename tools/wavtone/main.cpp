// kavlor-wavtone: reads a WAV file and prints its length, rate, channels and
// the strongest tone in it, one "name=value" per line, for shell scripts:
//
//   kavlor-wavtone [--trim SECONDS] FILE.wav
//
//   frames=144000          samples per channel
//   rate=48000             Hz
//   channels=1
//   seconds=3.000000
//   pcm16=1                1 for 16-bit PCM, else 0
//   tone_hz=1000.012       the strongest tone above 100 Hz (first channel)
//   tone_dbfs=-6.02        its level: peak amplitude against full scale
//   snr_db=48.3            the tone against everything else in 100 Hz .. rate/2
//
// --trim leaves SECONDS out of the measurement at each end (a filter's or the
// AGC's settling). A file libsndfile cannot read ends with status 1, one too
// short to measure after the trim with status 3 (after the length lines).
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "wavtone/tonemeasure.h"

namespace {

void usage()
{
    std::cerr << "usage: kavlor-wavtone [--trim SECONDS] FILE.wav\n";
}

}

int main(int argc, char** argv)
{
    double trimSeconds = 0.0;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trim") == 0 && i + 1 < argc) {
            char* end = nullptr;
            trimSeconds = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(trimSeconds >= 0.0)) {
                usage();
                return 2;
            }
        } else if (!path && argv[i][0] != '-') {
            path = argv[i];
        } else {
            usage();
            return 2;
        }
    }
    if (!path) {
        usage();
        return 2;
    }

    SF_INFO info{};
    SNDFILE* f = sf_open(path, SFM_READ, &info);
    if (!f) {
        std::cerr << "kavlor-wavtone: cannot read " << path << ": " << sf_strerror(nullptr) << "\n";
        return 1;
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(f);
        std::cerr << "kavlor-wavtone: " << path << " has no usable format\n";
        return 1;
    }
    const auto channels = static_cast<size_t>(info.channels);
    std::vector<float> all(static_cast<size_t>(info.frames) * channels);
    const sf_count_t read = sf_readf_float(f, all.data(), info.frames);
    sf_close(f);
    if (read < 0) {
        std::cerr << "kavlor-wavtone: cannot read the samples of " << path << "\n";
        return 1;
    }
    const auto frames = static_cast<size_t>(read);
    std::vector<float> first(frames);
    for (size_t i = 0; i < frames; ++i)
        first[i] = all[i * channels];

    std::printf("frames=%zu\nrate=%d\nchannels=%d\nseconds=%.6f\npcm16=%d\n", frames, info.samplerate, info.channels,
                static_cast<double>(frames) / info.samplerate, (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16 ? 1 : 0);

    const auto trim = static_cast<size_t>(std::llround(trimSeconds * info.samplerate));
    // A tenth of a second at least, so the spectrum resolves a tone.
    if (frames < 2 * trim + static_cast<size_t>(info.samplerate / 10)) {
        std::fflush(stdout);
        std::cerr << "kavlor-wavtone: " << path << " is too short to measure a tone\n";
        return 3;
    }
    const wavtone::Tone t = wavtone::measureTone(first, info.samplerate, trim, frames - trim);
    std::printf("tone_hz=%.3f\ntone_dbfs=%.2f\nsnr_db=%.2f\n", t.frequency,
                20.0 * std::log10(std::max(t.amplitude, 1e-12)), t.snrDb);
    return 0;
}
