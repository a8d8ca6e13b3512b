#pragma once
// Demodulated audio written as a mono 16-bit PCM WAV file (libsndfile). The
// file is RF64 only when it would pass 4 GiB, so ordinary outputs play
// everywhere. Every close, also one after an early stop, leaves a valid header.
#include <cstdint>
#include <string>

namespace solkat {

typedef struct solkat_wav_s* solkat_wav;

// path : output file, copied; rate : samples per second, rate > 0.
// Returns NULL (and sets `why`) when the file cannot be created.
solkat_wav solkat_wav_create(const std::string& path, int rate, std::string& why);
// Appends n samples in [-1, 1] (clipped); returns false on a write error.
bool solkat_wav_write(solkat_wav q, const float* x, size_t n);
// Samples written so far.
uint64_t solkat_wav_frames(solkat_wav q);
// Finalises the header and closes the file; q may be NULL.
void solkat_wav_destroy(solkat_wav q);

// Bytes of a 16-bit mono WAV file holding `frames` samples, header included.
uint64_t solkat_wav_file_bytes(uint64_t frames);

}
