#pragma once
// Checks of a chain's member files against the chain as it was built.
// libsolkat places each member at the length the chain's descriptor block
// gives it, so a member that grew since is read as built and later members
// never move; a run that reaches samples a member no longer holds (or a
// member it can no longer open, or one that is another file now) stops
// there with a read failure.
#include <QString>

#include <cstdint>
#include <string>

class FileChainClass;
class RecordingFileClass;

// Empty when every member of the recording's chain is there, readable and
// of the length the chain was built with (also for a recording with no
// chain or an empty one). Otherwise the message to show, naming the first
// member that is missing, unreadable or changed. `refused` says what cannot
// be done ("The chain cannot be shown: its file ...").
QString chainChangeProblem(const RecordingFileClass& chainRecording, const QString& refused);

// Empty when every member holding samples of chain seconds [startSecond,
// endSecond) is there, readable, its header read again giving what it gave
// when the chain was built, still holding the samples of the span, and
// still the file the chain was built from as libsolkat, which reads it,
// judges (GetChangedChainFile: its size and a fingerprint of a few small
// regions of its content where its status changed; a chmod, a link, a touch
// or a copy of the same bytes renamed over it keep it; a file that grew or
// was cut in place keeps it while the regions inside both lengths hold its
// bytes as built, and is then read as built or left to the length check;
// another recording copied over it, shorter or longer, is named as such
// before any length). Only the span's own samples are checked: around it (the filters' reach before it, the lead-in on
// which the AGC settles, the samples after it that play its last moments)
// libsolkat reads only members it finds there, holding those samples and
// still the very files the chain was built from, and does without the
// others as at the recording's first and last samples; a run that seeks
// into a member that changed ends there, as at one removed. Otherwise the
// message naming the first member that fails ("The chain cannot be
// started: its file ... is missing."). Empty also for a recording with no
// chain.
QString chainStartProblem(const RecordingFileClass& chainRecording, int64_t startSecond, int64_t endSecond);

// When the run libsolkat stopped at `path` (GetPlaybackReadFailure) stopped
// because that member of `runChain`, the chain the run reads, is there but
// no longer the file the chain was built from, the message saying so
// ("Playback stopped: the file ... has changed since the chain was built:
// ..."); empty when it is gone, cannot be opened, was cut short in place, is
// no member, or there is no chain (a single recording's run).
QString chainReadFailureProblem(const FileChainClass* runChain, const std::string& path);
