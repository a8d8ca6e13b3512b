#pragma once
// Checks of a chain's member files against the chain as it was built.
// libsolkat places each member at the length the chain's descriptor block
// gives it, so a member that grew since is read as built and later members
// never move; a run that reaches samples a member no longer holds (or a
// member it can no longer open) stops there with a read failure.
#include <QString>

#include <cstdint>

class RecordingFileClass;

// Empty when every member of the recording's chain is there, readable and
// of the length the chain was built with (also for a recording with no
// chain or an empty one). Otherwise the message to show, naming the first
// member that is missing, unreadable or changed. `refused` says what cannot
// be done ("The chain cannot be shown: its file ...").
QString chainChangeProblem(const RecordingFileClass& chainRecording, const QString& refused);

// Empty when every member whose samples a start of chain seconds
// [startSecond, endSecond) reads is there, readable, its header read again
// giving what it gave when the chain was built, and still holding the
// samples of it that the start reads. `reachSeconds` is how far before and
// after the span the start reads: Play and a file output read up to
// fileOutputReachSeconds() on either side, where the chain has samples (the
// filters, and past the span's end what its last output sample needs); 0
// is the span alone. (Farther back, the lead-in on
// which a start lets its AGC settle reads only members that libsolkat finds
// there, whole and still the very files the chain was built from, and does
// without the others; before the span's own member it does without one
// that is no longer that file also within the reach.) Members the start does not
// need are not looked at, nor is a member's growth or a touch: it is read as
// built. Otherwise the message naming the first member that fails ("The
// chain cannot be started: its file ... is missing."). Empty also for a
// recording with no chain.
QString chainStartProblem(const RecordingFileClass& chainRecording, int64_t startSecond, int64_t endSecond,
                          double reachSeconds);
