#pragma once
// The check before every start of a chain's playback, loop restart or
// demodulation to file. libsolkat skips a member it cannot open, which
// would move every later member earlier in chain time: the marked span
// would play other audio and a demodulation would end short. So each
// member's exact length is measured again from its file's current size and
// compared with the length the chain was built with.
#include <QString>

class RecordingFileClass;

// Empty when every member of the recording's chain is there, readable and
// of the length the chain was built with (also for a recording with no
// chain or an empty one). Otherwise the message to show, naming the first
// member that is missing, unreadable or changed; the caller then starts
// nothing and calls no library entry. `refused` says what cannot be done
// ("The chain cannot be started: its file ...").
QString chainStartProblem(const RecordingFileClass& chainRecording, const QString& refused = QStringLiteral("started"));
