#pragma once
// A recording file as a start of libsolkat's playback or file output finds
// it: still there, a regular file that opens without waiting, and how many
// bytes it holds now; and whether its header still says how its samples are
// to be read. What it held and said when it was loaded (or when its chain
// was built) is the caller's to give.
#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "recording/recordingfileclass.h"
#include "recording/samplelayout.h"

struct StartCheckMemo;

struct StartFile {
    QString problem;     // "is missing." or "cannot be read (<reason>)."; empty when it opened
    uint64_t bytes = 0;  // its size when it opened
    // Set when a folder, named pipe, device or socket is at the name: "it is
    // no longer a recording that can be read (it is a named pipe)", words
    // that follow "has changed since ...: " as startHeaderChange's do.
    QString change;
};

// Opens `file` read-only and measures it on the same descriptor, so a name
// swapped for a pipe since is refused, never waited on. nullopt, or a name
// with nothing at it (a link to nothing), is missing.
StartFile findStartFile(const std::optional<std::filesystem::path>& file);

// Whether a file now `bytesNow` long ends inside the header it was loaded
// with (`loaded`): before its data start, or before the block the
// dispatcher reads to recognise a format. Its header cannot be read again
// then; what it lost is the length check's to name.
bool headerCutShort(uint64_t bytesNow, const SampleLayout& loaded);

// How `file`'s header now differs from `loaded`, the layout it gave when it
// was loaded with `settings`, as words that follow "has changed since ...: "
// ("its sample rate is now 96000 Hz, not 48000 Hz", "it is no longer a
// recording that can be read (its format is not recognised)"). Empty when it
// gives the same, also when its sizes or times grew (a recording still being
// written). Empty too when it gives no recording because it is cut short
// inside its header (headerCutShort of `bytesNow`, the file's size now):
// the caller's length check names that. A file whose header is whole but
// gives no recording (another file put in its place) has changed.
// The header is read again by the recording layer's dispatcher, silently
// (no message box, no system-log line), and never waits on a pipe or
// device; no sample is read.
QString startHeaderChange(const std::filesystem::path& file, const SampleLayout& loaded,
                          const RecordingFileClass::HeaderSettings& settings, uint64_t bytesNow);

// What a start finds of a loaded file: findStartFile's verdict and size, and
// startHeaderChange's.
struct StartRecheck {
    QString problem;       // as StartFile's; the header is not read when set
    uint64_t bytes = 0;    // its size now
    QString headerChange;  // as startHeaderChange gives it, or StartFile's change
};

// findStartFile and startHeaderChange of `file` against `loaded` and
// `settings`, remembered in `memo` (made when null; kept by the object that
// owns the file): while the file is the one last read, as one status call
// tells (the same device and inode, size, modification and status-change
// times), the last verdict stands and the file is not opened. Another file
// renamed over it, a write, a truncation, a touch or a chmod read it again.
StartRecheck recheckStartFile(const std::optional<std::filesystem::path>& file, const SampleLayout& loaded,
                              const RecordingFileClass::HeaderSettings& settings,
                              std::shared_ptr<StartCheckMemo>& memo);

// The file's name as a message shows it; "(no file)" for none.
QString startFileName(const std::optional<std::filesystem::path>& file);
