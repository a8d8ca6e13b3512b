#pragma once
// What tests may see of the sound output and the runs beyond the C
// entries: the samples the null output would have played, the samples the
// runs gave it, what a run read; and a hook a run calls before each read.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#define SOLKAT_TEST_API __attribute__((visibility("default")))

namespace solkat::testing {

// Start (clearing) or stop keeping what the null output takes.
SOLKAT_TEST_API void captureSound(bool on);
// Everything kept since the last call, at soundRate() samples per second.
SOLKAT_TEST_API std::vector<float> takeSoundCapture();
SOLKAT_TEST_API int soundRate();
// Start (clearing) or stop keeping every sample sound runs put into the
// sound output's queue, whether or not the output took it in time.
SOLKAT_TEST_API void captureQueuedSound(bool on);
// What was kept since the start, one list per start of a run's sound (the
// run's start, or a seek's), in order, at soundRate() samples per second.
SOLKAT_TEST_API std::vector<std::vector<float>> queuedSound();
// Times the sound output ran short while a playback was feeding it.
SOLKAT_TEST_API unsigned long long soundUnderruns();
// Recording samples read so far by the sound playback last started (or,
// fileOutput, by the file output), lead-ins included; 0 when there is none.
SOLKAT_TEST_API unsigned long long samplesRead(bool fileOutput);
// Whether the sound playback is going and waits on its pause (having read
// nothing since it saw the pause).
SOLKAT_TEST_API bool playbackWaitsOnPause();
// Calls `hook` on a run's own thread before each of its reads of the
// recording, with the sample index the read begins at, for every run (sound
// or file output) until another is given; an empty one calls nothing. The
// run waits for it, so what it does to a file happens between two reads.
SOLKAT_TEST_API void beforeEachRead(std::function<void(unsigned long long sample)> hook);

// Where a read of the recording stands when it calls the hook below.
enum class ReadStep {
    Judged,   // its member's file judged, just before its bytes are read
    Settling, // come up short on its file, at each look at its size while it waits for the file to settle
};
// Calls `hook` on the reading thread at each of those steps of every read
// of a run's source, with the step and the sample index the read begins
// at, until another is given; an empty one calls nothing. The read waits
// for it, so what it does to a file happens at a known point of the read.
SOLKAT_TEST_API void atReadStep(std::function<void(ReadStep step, unsigned long long sample)> hook);
// Why the sound playback last started could not read its recording, the
// words that follow the quoted path (solkat_source_failure_cause); "" while
// none failed, or when there is none.
SOLKAT_TEST_API std::string playbackReadFailureCause();

// The runs' and sources' side: call the hook given, if any (one atomic load
// when none).
void noteRead(uint64_t sample);
void noteReadStep(ReadStep step, uint64_t sample);

}
