#include "platform/gui/xtimer.h"

#include "platform/gui/guardedcall.h"

#include <QWidget>

#include <algorithm>
#include <climits>

XTimer::XTimer(QWidget* window) : QTimer(window), FormControl(this, nullptr), window_(window)
{
    events_.declare("Action", onAction);
    connect(this, &QTimer::timeout, this, [this] { fire(); });
}

void XTimer::applyProperty(const PropertyEntry& e)
{
    applying_ = true;
    if (e.name == "RunMode")
        setRunMode(e.integer);
    else if (e.name == "Period")
        setPeriod(e.integer);
    else if (e.name == "Enabled")
        setEnabled(e.asBool());
    else
        FormControl::applyProperty(e);
}

void XTimer::endProperties()
{
    applying_ = false;
    restart();
}

void XTimer::setRunMode(int64_t mode)
{
    runMode_ = std::clamp<int64_t>(mode, 0, 2);
    restart();
}

void XTimer::setPeriod(int64_t ms)
{
    setInterval(static_cast<int>(std::clamp<int64_t>(ms, 0, INT_MAX)));
    restart();
}

void XTimer::setEnabled(bool on)
{
    enabled_ = on;
    restart();
}

void XTimer::restart()
{
    if (applying_)
        return;  // the list's three values take effect together
    if (!enabled_ || runMode_ == 0) {
        stop();
        return;
    }
    setSingleShot(runMode_ == 1);
    start();
}

void XTimer::fire()
{
    if (runMode_ == 1)
        runMode_ = 0;  // a single shot is spent
    ::fire("Timer Action", onAction);
}
