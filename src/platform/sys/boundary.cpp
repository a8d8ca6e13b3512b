#include "platform/sys/boundary.h"

#include "platform/sys/systemlog.h"

#include <cstdio>

namespace boundary {

void report(const char* where, const std::string& what)
{
    const std::string line = std::string("Kavlor: uncaught error in ") + where + ": " + what;
    std::fprintf(stderr, "%s\n", line.c_str());
    systemlog::write(line);
}

}
