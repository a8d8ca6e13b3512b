#pragma once
// The check right before libsolkat is asked to read the current recording:
// Play, a loop restart, the start after a load, Demod and Timestamped. Only
// what would give a wrong or short result is refused: the file is gone or
// cannot be opened, its header no longer gives the sample rate, sample
// format, data start or centre frequency it was loaded with (another
// recording put in its place), or it no longer holds the samples of the span
// being started. A recording still being written grows after it was loaded;
// it plays its span as loaded, since the span's end never passes the length
// it was loaded with, and a header whose sizes grew says nothing new.
#include <QString>

#include <cstdint>

class RecordingFileClass;

// Empty when `recording` can give seconds [startSecond, endSecond) (the
// seconds the start sends): a chain's members as chainStartProblem checks
// them, for the span's own samples alone; a single recording's file there, readable,
// its header read again giving what it gave at the load, and holding its
// data start plus those seconds' bytes, at most what it held when it was
// loaded (a short last second stays the recording's own end; libsolkat
// takes the file's end as it finds it for what it reads after the span). Empty also
// for a recording with nothing to start. Otherwise the message naming the
// file, the cause and what to do ("The recording cannot be started: its
// file ... is missing.").
QString recordingStartProblem(const RecordingFileClass& recording, int64_t startSecond, int64_t endSecond);

// Whether there is anything of `recording` to hand to libsolkat: its
// chain's descriptor block, or (without a chain) its file.
bool hasSourceToStart(const RecordingFileClass& recording);
