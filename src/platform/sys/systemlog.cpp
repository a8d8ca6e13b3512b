#include "platform/sys/systemlog.h"

#include <mutex>
#include <syslog.h>

namespace {
std::mutex gMutex;
std::function<void(const std::string&)> gSink;
bool gOpened = false;
}

namespace systemlog {

void write(const std::string& line)
{
    std::lock_guard<std::mutex> lock(gMutex);
    if (gSink) {
        gSink(line);
        return;
    }
    if (!gOpened) {
        openlog("kavlor", LOG_PID, LOG_USER);
        gOpened = true;
    }
    syslog(LOG_NOTICE, "%s", line.c_str());
}

void setSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gSink = std::move(sink);
}

}
