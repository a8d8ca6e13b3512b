#include "platform/gui/guardedcall.h"

#include "platform/sys/systemlog.h"

#include <cstdio>

void reportUncaughtInHandler(const std::string& where, const std::string& what)
{
    const std::string line = "Kavlor: uncaught error in " + where + ": " + what;
    std::fprintf(stderr, "%s\n", line.c_str());
    systemlog::write(line);
}
