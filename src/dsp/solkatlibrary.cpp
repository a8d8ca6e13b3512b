#include "dsp/solkatlibrary.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

#include "dsp/functionnotfound.h"

namespace {

constexpr const char* kLibraryName = "libsolkat.so";

std::string loaderError()
{
    const char* e = dlerror();
    return e ? std::string(e) : std::string();
}

}

namespace dsp {

std::string defaultSolkatPath()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = exe.parent_path() / ".." / "lib" / kLibraryName;
        if (std::filesystem::exists(beside, ec))
            return std::filesystem::weakly_canonical(beside, ec).string();
    }
    return kLibraryName;
}

SolkatLibrary& SolkatLibrary::instance()
{
    static SolkatLibrary library;
    return library;
}

void* SolkatLibrary::openLocked(const char* entry)
{
    if (handle_)
        return handle_;
    openedPath_ = overridePath_.empty() ? defaultSolkatPath() : overridePath_;
    dlerror();
    handle_ = dlopen(openedPath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw FunctionNotFound(entry, openedPath_, loaderError());
    return handle_;
}

void* SolkatLibrary::symbol(const char* entry)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = symbols_.find(entry);
    if (found != symbols_.end())
        return found->second;
    void* handle = openLocked(entry);
    dlerror();
    void* address = dlsym(handle, entry);
    if (!address)
        throw FunctionNotFound(entry, openedPath_, loaderError());
    symbols_.emplace(entry, address);
    return address;
}

std::string SolkatLibrary::path()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (handle_)
        return openedPath_;
    return overridePath_.empty() ? defaultSolkatPath() : overridePath_;
}

void SolkatLibrary::setPathForTesting(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    overridePath_ = path;
    handle_ = nullptr; // a dlclose could unload code a library thread still runs
    openedPath_.clear();
    symbols_.clear();
}

void SolkatLibrary::replaceForTesting(const char* entry, void* address)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (address)
        symbols_[entry] = address;
    else
        symbols_.erase(entry);
}

}
