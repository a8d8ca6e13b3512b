#pragma once
// One folder's entries as the recording list takes them: an entry that
// cannot be resolved (a dangling link, a link loop, one that vanished while
// being listed) is left out, links stand for what they point to, and a
// folder that cannot be read gives no entries. Never throws.
#include <filesystem>
#include <vector>

struct FolderEntry {
    std::filesystem::path path;
    bool isDirectory = false;
};

class FolderListing {
public:
    // In the folder's own order.
    static std::vector<FolderEntry> entries(const std::filesystem::path& folder);
    // Sorted by name: without regard to letter case, then by the exact bytes.
    static std::vector<FolderEntry> sortedByName(std::vector<FolderEntry> entries);
    static bool isFolder(const std::filesystem::path& p);
    // The recording list gives no row to a file whose name begins with ".".
    static bool isHiddenFile(const FolderEntry& e);
};
