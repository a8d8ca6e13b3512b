#pragma once
// A folder item: a file or folder of the file system by its path; nullopt
// is "none". Items are told apart by path (as the preferences file stores them).
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>

using FolderItem = std::optional<std::filesystem::path>;

inline FolderItem makeFolderItem(const std::filesystem::path& p)
{
    return FolderItem(p);
}

// A name as shown: the bytes of the file system decoded the way Qt decodes
// file names, so a name that is not UTF-8 still shows (with replacements).
inline QString displayName(const std::filesystem::path& p)
{
    const std::string bytes = p.filename().native();
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
