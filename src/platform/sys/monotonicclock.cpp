#include "platform/sys/monotonicclock.h"

#include <chrono>

namespace {
std::function<double()>& testClock()
{
    static std::function<double()> clock;
    return clock;
}
}  // namespace

double monotonicSeconds()
{
    if (const auto& clock = testClock())
        return clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void setMonotonicClockForTesting(std::function<double()> clock)
{
    testClock() = std::move(clock);
}
