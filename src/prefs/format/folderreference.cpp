#include "prefs/format/folderreference.h"

#include <algorithm>
#include <cstring>
#include <system_error>

bool FolderReference::isExistingFolder(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::vector<uint8_t> FolderReference::record(const FolderRef& folder, FolderCheck check)
{
    if (!folder || folder->empty())
        return {};
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(*folder, ec);
    if (ec || !check(absolute))
        return {};
    const std::string& native = absolute.native();
    std::vector<uint8_t> body(kTag.begin(), kTag.end());
    body.insert(body.end(), native.begin(), native.end());
    return body;
}

FolderRef FolderReference::resolve(const uint8_t* body, size_t size, FolderCheck check)
{
    if (body == nullptr || size <= kTag.size() || !std::equal(kTag.begin(), kTag.end(), body))
        return std::nullopt;
    const std::string native(reinterpret_cast<const char*>(body) + kTag.size(), size - kTag.size());
    if (native.front() != '/' || native.find('\0') != std::string::npos)
        return std::nullopt;
    std::filesystem::path path(native);
    if (!check(path))
        return std::nullopt;
    return path;
}
