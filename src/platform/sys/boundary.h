#pragma once
// Where control passes from Qt into the program's own code (an event
// handler, a timer tick, a menu command, a post from a thread), an
// exception must not travel on into Qt: it is reported on stderr and in the
// system log, and the event loop goes on. `guarded` runs `f` that way and
// tells whether it finished normally.
#include <exception>
#include <string>

namespace boundary {

// Writes "Kavlor: uncaught error in <where>: <what>" to stderr and the log.
void report(const char* where, const std::string& what);

template <class F>
bool guarded(const char* where, F&& f)
{
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        report(where, e.what());
    } catch (...) {
        report(where, "unknown exception");
    }
    return false;
}

}
