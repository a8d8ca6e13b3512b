#pragma once
// Demodulated audio written as a mono 16-bit PCM WAV file (libsndfile). The
// file is RF64 only when it would pass 4 GiB, so ordinary outputs play
// everywhere.
//
// The audio goes to a temporary file in the output's own folder (a hidden
// name beside it, see wavtemporary.h); solkat_wav_commit renames it over the
// final name, so that name only ever holds a complete file, and
// solkat_wav_destroy without a commit removes the temporary and leaves the
// final name as it was. An append copies the existing file into the
// temporary first, so a failure keeps the old content too. Each create first
// removes the leftovers of earlier outputs of the same name (a kill leaves
// them) that no writer holds.
#include <cstdint>
#include <string>

#include "wav/fileoutcome.h"

namespace solkat {

typedef struct solkat_wav_s* solkat_wav;

// path : final output file, copied; rate : samples per second, rate > 0;
// append : add to the samples of an existing file at `path` (which must be
// mono 16-bit at `rate`; a missing file is simply created). Returns NULL and
// sets `failure` (OutputNotCreated, NotAppendable, BadSettings, NoSpace) and
// `why` when the output cannot be started.
solkat_wav solkat_wav_create(const std::string& path, int rate, bool append, FileOutcome& failure, std::string& why);
// Appends n samples in [-1, 1] (clipped); false on a write error (see
// solkat_wav_failure).
bool solkat_wav_write(solkat_wav q, const float* x, size_t n);
// Samples in the file so far (an appended file's old ones included).
uint64_t solkat_wav_frames(solkat_wav q);
// Why the last write failed (WriteFailed or NoSpace) and the system's text.
FileOutcome solkat_wav_failure(solkat_wav q, std::string& why);
// Finalises the header, closes the temporary and renames it over the final
// name. Complete, or the failure (the temporary is then removed).
FileOutcome solkat_wav_commit(solkat_wav q, std::string& why);
// Removes an uncommitted temporary and frees q; q may be NULL.
void solkat_wav_destroy(solkat_wav q);

// Bytes of a 16-bit mono WAV file holding `frames` samples, header included.
uint64_t solkat_wav_file_bytes(uint64_t frames);

}
