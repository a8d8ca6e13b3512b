#pragma once
// Checks of a chain's member files against the chain as it was built.
// libsolkat places each member at the length the chain's descriptor block
// gives it, so a member that grew since is read as built and later members
// never move; a member that lost samples would end the run short.
#include <QString>

#include <cstdint>

class RecordingFileClass;

// Empty when every member of the recording's chain is there, readable and
// of the length the chain was built with (also for a recording with no
// chain or an empty one). Otherwise the message to show, naming the first
// member that is missing, unreadable or changed. `refused` says what cannot
// be done ("The chain cannot be shown: its file ...").
QString chainChangeProblem(const RecordingFileClass& chainRecording, const QString& refused);

// Empty when every member of the recording's chain is there, readable and
// still holds the samples it was built with: a start needs them all, also
// around its span (the demodulator reads a little before and after it). A
// member that grew, or was only touched, does not matter: it is read as
// built. Otherwise the message naming the first member that does not ("The
// chain cannot be started: its file ... is missing."). Empty also for a
// recording with no chain.
QString chainStartProblem(const RecordingFileClass& chainRecording);
