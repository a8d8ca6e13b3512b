#include "platform/gui/wheeladapter.h"

#include <QGuiApplication>
#include <QWheelEvent>

bool WheelAdapter::platformSwapsAxesUnderAlt()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

WheelAdapter::Steps WheelAdapter::take(const QWheelEvent& event)
{
    return take(event.angleDelta(), event.modifiers(), platformSwapsAxesUnderAlt());
}

WheelAdapter::Steps WheelAdapter::take(QPoint angle, Qt::KeyboardModifiers modifiers,
                                       bool platformSwapsAxesUnderAlt)
{
    if (platformSwapsAxesUnderAlt && modifiers.testFlag(Qt::AltModifier))
        angle = angle.transposed();
    Steps s;
    s.dx = stepsOf(-angle.x(), remainderX_);
    s.dy = stepsOf(-angle.y(), remainderY_);
    return s;
}

int64_t WheelAdapter::stepsOf(int angle, int& remainder)
{
    constexpr int kNotch = 120;
    // A turn the other way drops what was left of the previous direction.
    if ((angle > 0 && remainder < 0) || (angle < 0 && remainder > 0))
        remainder = 0;
    const int64_t total = static_cast<int64_t>(remainder) + angle;
    const int64_t steps = total / kNotch;  // toward zero
    remainder = static_cast<int>(total - steps * kNotch);
    return steps;
}
