#include "mainwindow/savedgeometry.h"

#include "platform/gui/kwindow.h"

#include <algorithm>

ScreenBounds SavedGeometry::bounds(const QList<ScreenBounds>& screens)
{
    int64_t minLeft = 0, minTop = 0, maxRight = 0, maxBottom = 0;
    for (const ScreenBounds& s : screens) {
        minLeft = std::min(minLeft, s.left);
        minTop = std::min(minTop, s.top);
        maxRight = std::max(maxRight, s.left + s.width);
        maxBottom = std::max(maxBottom, s.top + s.height);
    }
    return {minLeft, minTop, maxRight - minLeft, maxBottom - minTop};
}

SavedGeometry::Placement SavedGeometry::placement(const Values& saved, const QList<ScreenBounds>& screens)
{
    Placement p;
    if (saved.width == 0 || saved.height == 0) {
        p.recordCurrent = true;
        return p;
    }
    const ScreenBounds b = bounds(screens);
    const int64_t maxRight = b.left + b.width, maxBottom = b.top + b.height;
    const bool offScreen = saved.left > maxRight - kScreenMargin || saved.left < b.left - kScreenMargin ||
                           saved.top > maxBottom - kScreenMargin || saved.top < b.top - kScreenMargin;
    if (offScreen)
        return p;
    if (saved.left > kOffScreen)
        p.left = saved.left;
    if (saved.top >= kLowestTop)
        p.top = saved.top;
    if (saved.width >= kSmallestSize)
        p.width = saved.width;
    if (saved.height >= kSmallestSize)
        p.height = saved.height;
    return p;
}

void SavedGeometry::record(const KWindow& w, Store saved)
{
    saved.width = w.contentWidth();
    saved.height = w.contentHeight();
    saved.left = w.contentLeft();
    saved.top = w.contentTop();
}

void SavedGeometry::restore(KWindow& w, Store saved, const QList<ScreenBounds>& screens)
{
    const Placement p = placement({saved.width, saved.height, saved.left, saved.top}, screens);
    if (p.recordCurrent) {
        record(w, saved);
        return;
    }
    w.setContentRect(p.left.value_or(w.contentLeft()), p.top.value_or(w.contentTop()),
                     p.width.value_or(w.contentWidth()), p.height.value_or(w.contentHeight()));
}
