#pragma once
// The system log: lines go to syslog(3) under the ident "kavlor". Tests can
// capture them with a sink; control characters are escaped by the caller's
// choice of text, the log itself takes bytes as they are.
#include <functional>
#include <string>

namespace systemlog {
void write(const std::string& line);
// Replaces where lines go (tests); pass nullptr to restore syslog.
void setSink(std::function<void(const std::string&)> sink);
}
