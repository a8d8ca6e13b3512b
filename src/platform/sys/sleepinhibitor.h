#pragma once
// Keeps the machine from idle sleep from begin() until the object is
// destroyed (the program holds it for the whole run). On Linux: an "idle"
// inhibitor lock of systemd-logind on the system bus, else the desktop's
// screen-saver inhibition on the session bus; without either, nothing, and
// silently: the run goes on exactly as with the lock.
#include <QString>
#include <memory>

class SleepInhibitor {
public:
    virtual ~SleepInhibitor() = default;
    // `reason` is shown by the system to explain the lock ("Sync running").
    virtual void begin(const QString& reason) = 0;
};

// The real one over D-Bus.
std::unique_ptr<SleepInhibitor> makeSystemSleepInhibitor();
