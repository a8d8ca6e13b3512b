#include "common/log.h"

#include <cstring>
#include <mutex>

#include "solkat.h"

namespace {
constexpr size_t kLogLimit = 1100000;
std::mutex gLogMutex;
std::string gPending;
}

namespace solkat {

void logLine(const std::string& line)
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    gPending += line;
    gPending += '\n';
    if (gPending.size() > kLogLimit)
        gPending.erase(0, gPending.size() - kLogLimit);
}

std::string takeLog(size_t max)
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    std::string out;
    out.swap(gPending);
    if (out.size() > max)
        out.erase(0, out.size() - max);
    return out;
}

}

extern "C" int64_t get_syslog_text(char* block)
{
    try {
        if (!block)
            return 0;
        const std::string text = solkat::takeLog(kLogLimit);
        std::memcpy(block, text.data(), text.size());
        return static_cast<int64_t>(text.size());
    } catch (...) {
        return 0;
    }
}
