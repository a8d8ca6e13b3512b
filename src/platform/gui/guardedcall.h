#pragma once
// Calls a window's handler from a Qt signal or event override. An exception
// must not leave through Qt's event loop (it would end the program), so it is
// reported on stderr and in the system log and the event loop goes on.
#include "platform/sys/boundary.h"

#include <exception>
#include <functional>
#include <utility>

template <class... P, class... A>
void fire(const char* where, const std::function<void(P...)>& slot, A&&... args)
{
    if (!slot)
        return;
    try {
        slot(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        boundary::report(where, e.what());
    } catch (...) {
        boundary::report(where, "unknown exception");
    }
}

// Returns the handler's result, or `fallback` when none is bound or it failed.
template <class R, class... P, class... A>
R fireFor(const char* where, R fallback, const std::function<R(P...)>& slot, A&&... args)
{
    if (!slot)
        return fallback;
    try {
        return slot(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        boundary::report(where, e.what());
    } catch (...) {
        boundary::report(where, "unknown exception");
    }
    return fallback;
}
