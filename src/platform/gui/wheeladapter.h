#pragma once
// Turns Qt's wheel angle (120 per notch, y positive away from the user) into
// the signed whole steps the program's MouseWheel handlers take: positive
// deltaY when the wheel turns toward the user (scrolling down), positive
// deltaX when scrolling right. Fractions of a notch (touchpads) are kept
// until they make a whole step. Qt's xcb plugin swaps the axes while Alt is
// held; that swap is undone here, so Option+wheel stays vertical.
#include <QPoint>
#include <Qt>
#include <cstdint>

class QWheelEvent;

class WheelAdapter {
public:
    struct Steps {
        int64_t dx = 0;
        int64_t dy = 0;
    };

    Steps take(const QWheelEvent& event);
    // The same, with the platform's axis swap given explicitly (tests).
    Steps take(QPoint angleDelta, Qt::KeyboardModifiers modifiers, bool platformSwapsAxesUnderAlt);

    static bool platformSwapsAxesUnderAlt();

private:
    int64_t stepsOf(int angle, int& remainder);
    int remainderX_ = 0;
    int remainderY_ = 0;
};
