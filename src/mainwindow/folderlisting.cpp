#include "mainwindow/folderlisting.h"

#include "mainwindow/folderitem.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

std::vector<FolderEntry> FolderListing::entries(const fs::path& folder)
{
    std::vector<FolderEntry> out;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return out;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        // status() follows links; a dangling link or a loop has no status.
        std::error_code sec;
        const fs::file_status st = it->status(sec);
        if (sec || !fs::exists(st))
            continue;
        out.push_back({it->path(), fs::is_directory(st)});
    }
    return out;
}

std::vector<FolderEntry> FolderListing::sortedByName(std::vector<FolderEntry> entries)
{
    struct Keyed {
        QString key;
        FolderEntry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (FolderEntry& e : entries)
        keyed.push_back({displayName(e.path), std::move(e)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int c = a.key.compare(b.key, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        return a.entry.path.filename().native() < b.entry.path.filename().native();
    });
    std::vector<FolderEntry> out;
    out.reserve(keyed.size());
    for (Keyed& k : keyed)
        out.push_back(std::move(k.entry));
    return out;
}

bool FolderListing::isFolder(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool FolderListing::isHiddenFile(const FolderEntry& e)
{
    const std::string name = e.path.filename().native();
    return !e.isDirectory && !name.empty() && name.front() == '.';
}
