#pragma once
// Peak resident memory of one stretch of a benchmark: the kernel's high-water
// mark of the process is reset (clear_refs 5) at the start and read (VmHWM)
// at the end, so what earlier cases of the run touched does not count.
#include <fstream>
#include <sstream>
#include <string>

namespace benchmem {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when missing.
inline long statusKiB(const std::string& key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) {
            std::istringstream fields(line.substr(key.size() + 1));
            long kib = -1;
            fields >> kib;
            return kib;
        }
    return -1;
}

class PeakMemory {
public:
    PeakMemory()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        startKiB_ = statusKiB("VmRSS");
    }
    // The highest resident memory since the start, above what was resident then [MiB].
    double growthMiB() const { return static_cast<double>(statusKiB("VmHWM") - startKiB_) / 1024.0; }
    // The highest resident memory since the start [MiB].
    double peakMiB() const { return static_cast<double>(statusKiB("VmHWM")) / 1024.0; }

private:
    long startKiB_ = 0;
};

}
