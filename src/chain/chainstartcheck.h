#pragma once
// The check before every start of a playback, loop restart or demodulation
// to file, of a chain or of a single recording. libsolkat skips a member it
// cannot open, which would move every later member earlier in chain time:
// the marked span would play other audio and a demodulation would end
// short. So each member's exact length is measured again from its file's
// current size and compared with the length the chain was built with.
#include <QString>

class RecordingFileClass;

// Empty when every member of the recording's chain is there, readable and
// of the length the chain was built with (also for a recording with no
// chain or an empty one). Otherwise the message to show, naming the first
// member that is missing, unreadable or changed; the caller then starts
// nothing and calls no library entry. `refused` says what cannot be done
// ("The chain cannot be started: its file ...").
QString chainStartProblem(const RecordingFileClass& chainRecording, const QString& refused = QStringLiteral("started"));

// The same for any recording: a chain as above; a single recording's file
// must be there, readable and, when OpenFile opened it, of the size and
// modification time it had then: one cut short, grown or rewritten since
// its waterfall was loaded would give other audio than the window shows, or
// a shorter output taken for a whole one. Empty also for a recording with
// no file. Otherwise the message naming the file ("The recording cannot be
// started: its file ... has changed since it was loaded. ...").
QString recordingStartProblem(const RecordingFileClass& recording, const QString& refused = QStringLiteral("started"));

// Whether there is anything of `recording` to hand to libsolkat: its
// chain's descriptor block, or (without a chain) its file.
bool hasSourceToStart(const RecordingFileClass& recording);
