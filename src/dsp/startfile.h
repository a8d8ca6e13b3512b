#pragma once
// A recording file as a start of libsolkat's playback or file output finds
// it: still there, a regular file that opens without waiting, and how many
// bytes it holds now. What it held when it was loaded (or when its chain
// was built) is the caller's to compare.
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

struct StartFile {
    QString problem;     // "is missing." or "cannot be read (<reason>)."; empty when it opened
    uint64_t bytes = 0;  // its size when it opened
};

// Opens `file` read-only and measures it on the same descriptor, so a name
// swapped for a pipe since is refused, never waited on. nullopt is missing.
StartFile findStartFile(const std::optional<std::filesystem::path>& file);

// The file's name as a message shows it; "(no file)" for none.
QString startFileName(const std::optional<std::filesystem::path>& file);
