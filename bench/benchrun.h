#pragma once
// What the benchmarks that run file outputs through the library share: the
// run's own temporary folder and the CPU clocks they read.
#include <QTemporaryDir>

#include <time.h>

#include <string>

// This run's own folder in the temporary folder, removed at exit with what
// the run made in it (a folder of a fixed name would be shared by runs at
// the same time, and stay behind).
inline std::string benchDir()
{
    static const QTemporaryDir dir;
    return dir.path().toStdString();
}

// Seconds of a CPU clock (CLOCK_PROCESS_CPUTIME_ID, CLOCK_THREAD_CPUTIME_ID).
inline double cpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}
