#include "prefs/removetmpfromfile.h"

#include <cctype>
#include <system_error>

std::string finalNameOf(const std::string& fileName)
{
    static constexpr char kEnding[] = ".tmp";
    constexpr size_t n = sizeof kEnding - 1;
    if (fileName.size() <= n)
        return {};
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(fileName[fileName.size() - n + i]);
        if (std::tolower(c) != kEnding[i])
            return {};
    }
    return fileName.substr(0, fileName.size() - n);
}

bool removeTmpFromFile(const std::filesystem::path& file) noexcept
{
    try {
        if (file.empty())
            return false;
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
            return false;
        const std::string target = finalNameOf(file.filename().native());
        if (target.empty())
            return false;
        // rename(2) replaces an existing file atomically; an older file is
        // never deleted before the new one can take its place.
        std::filesystem::rename(file, file.parent_path() / target, ec);
        return !ec;
    } catch (...) {
        return false;  // allocation failure: the output keeps its ".tmp" name
    }
}
