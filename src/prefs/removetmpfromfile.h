#pragma once
// Gives a finished batch output file its final name: "x.wav.tmp" becomes
// "x.wav", replacing an older file of that name. The ending is compared
// without regard to letter case ("X.WAV.TMP" becomes "X.WAV").
//
// The rename replaces the older file in one step, so at every moment either
// the finished output or the older file bears the final name, and the
// finished output is never lost: when the rename fails it keeps its ".tmp"
// name. Never throws, shows nothing; an empty path, a missing file, a name
// without the ending or a name that is only ".tmp" leave everything as it is.
#include <filesystem>
#include <string>

// The name without its ".tmp" ending; empty when it has none or nothing is left.
std::string finalNameOf(const std::string& fileName);

// Returns whether the file now bears its final name.
bool removeTmpFromFile(const std::filesystem::path& file) noexcept;
