#pragma once
// Helpers shared by the control wrappers: design ranges, wheel hand-over.
#include "platform/gui/designrange.h"
#include "platform/gui/eventsignatures.h"
#include "platform/gui/guardedcall.h"
#include "platform/gui/inputmodifiers.h"
#include "platform/gui/propertyentry.h"
#include "platform/gui/wheeladapter.h"

#include <QAbstractSlider>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

inline int clampToIntRange(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// Takes Value, MinimumValue or MaximumValue into `range` while a list is
// being applied; false for any other name.
inline bool collectDesignRange(DesignRange& range, const PropertyEntry& e)
{
    if (!range.collecting)
        return false;
    if (e.name == "Value")
        range.value = e.integer;
    else if (e.name == "MinimumValue")
        range.minimum = e.integer;
    else if (e.name == "MaximumValue")
        range.maximum = e.integer;
    else
        return false;
    return true;
}

// Ends a list's collection and applies what it gave, range first.
template <class Control>
void applyDesignRange(Control& control, DesignRange& range)
{
    range.collecting = false;
    if (range.minimum)
        control.setMinimum64(*range.minimum);
    if (range.maximum)
        control.setMaximum64(*range.maximum);
    if (range.value)
        control.setValue64(*range.value);
}

// LineStep, PageStep and AllowLiveScrolling of a slider or scroll bar; false for any other name.
inline bool applySliderSteps(QAbstractSlider& slider, const PropertyEntry& e)
{
    if (e.name == "LineStep")
        slider.setSingleStep(clampToIntRange(e.integer));
    else if (e.name == "PageStep")
        slider.setPageStep(clampToIntRange(e.integer));
    else if (e.name == "AllowLiveScrolling")
        slider.setTracking(e.asBool());
    else
        return false;
    return true;
}

// Hands a wheel event to a MouseWheel slot and ends it there.
inline void wheelToSlot(const char* where, WheelAdapter& adapter, const events::MouseWheel& slot,
                        QWheelEvent* event)
{
    InputModifiers::record(event->modifiers());
    const auto steps = adapter.take(*event);
    const QPoint p = event->position().toPoint();
    if (steps.dx != 0 || steps.dy != 0)
        fireFor(where, false, slot, int64_t(p.x()), int64_t(p.y()), steps.dx, steps.dy);
    event->accept();
}
