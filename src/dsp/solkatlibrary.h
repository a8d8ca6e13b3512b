#pragma once
// The run-time binding of libsolkat: the library is opened on first use and
// each entry is looked up by name at its first call; both are cached. The
// library is `<folder of the executable>/../lib/libsolkat.so`, or, when no
// such file exists (test and tool programs), "libsolkat.so" from the loader's
// default path. Safe to use from several threads.
#include <mutex>
#include <string>
#include <unordered_map>

namespace dsp {

class SolkatLibrary {
public:
    static SolkatLibrary& instance();

    // The address of `entry`; throws FunctionNotFound naming the entry and the
    // library when either cannot be found.
    void* symbol(const char* entry);

    // The path the library is (or will be) opened from.
    std::string path();

    // Tests: bind from `path` from now on ("" restores the normal search).
    // Cached entries are forgotten; the old library stays loaded.
    void setPathForTesting(const std::string& path);

    // Tests: calls of `entry` go to `address` (a function of the entry's
    // type) from now on; nullptr goes back to the library's own entry.
    void replaceForTesting(const char* entry, void* address);

private:
    SolkatLibrary() = default;
    void* openLocked(const char* entry);

    std::mutex mutex_;
    std::string overridePath_;
    std::string openedPath_;
    void* handle_ = nullptr;
    std::unordered_map<std::string, void*> symbols_;
};

// The normal location of libsolkat for this executable.
std::string defaultSolkatPath();

}
