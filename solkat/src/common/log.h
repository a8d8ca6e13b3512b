#pragma once
// The library's pending log text: lines appended by any thread, drained by
// get_syslog_text. Bounded so a caller that never drains it costs little.
#include <string>

namespace solkat {
void logLine(const std::string& line);
// Takes everything pending (at most `max` bytes, older text dropped first).
std::string takeLog(size_t max);
}
