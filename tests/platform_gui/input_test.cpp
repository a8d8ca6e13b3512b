// Wheel steps and gesture modifiers as the handlers read them.
#include "platform/gui/inputmodifiers.h"
#include "platform/gui/wheeladapter.h"

#include <gtest/gtest.h>

namespace {

TEST(WheelAdapter, NotchesBecomeSignedSteps)
{
    struct Case {
        const char* what;
        QPoint angle;
        Qt::KeyboardModifiers mods;
        bool xcb;
        int64_t dx, dy;
    };
    const Case cases[] = {
        {"one notch toward the user scrolls down", {0, -120}, Qt::NoModifier, false, 0, 1},
        {"one notch away scrolls up", {0, 120}, Qt::NoModifier, false, 0, -1},
        {"three notches", {0, -360}, Qt::NoModifier, false, 0, 3},
        {"horizontal right", {-120, 0}, Qt::NoModifier, false, 1, 0},
        {"alt under xcb arrives swapped", {-120, 0}, Qt::AltModifier, true, 0, 1},
        {"alt elsewhere is not swapped", {0, -120}, Qt::AltModifier, false, 0, 1},
    };
    for (const Case& c : cases) {
        WheelAdapter a;
        const auto s = a.take(c.angle, c.mods, c.xcb);
        EXPECT_EQ(s.dx, c.dx) << c.what;
        EXPECT_EQ(s.dy, c.dy) << c.what;
    }
}

TEST(WheelAdapter, FractionsAddUpToWholeSteps)
{
    WheelAdapter a;
    EXPECT_EQ(a.take(QPoint(0, -40), Qt::NoModifier, false).dy, 0);
    EXPECT_EQ(a.take(QPoint(0, -40), Qt::NoModifier, false).dy, 0);
    EXPECT_EQ(a.take(QPoint(0, -40), Qt::NoModifier, false).dy, 1);
    EXPECT_EQ(a.take(QPoint(0, -60), Qt::NoModifier, false).dy, 0);
    // Turning back drops the half step kept for the other direction.
    EXPECT_EQ(a.take(QPoint(0, 120), Qt::NoModifier, false).dy, -1);
}

TEST(InputModifiers, CommandIsCtrlOptionIsAltControlIsMeta)
{
    const Modifiers m = InputModifiers::from(Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(m.command);
    EXPECT_TRUE(m.option);
    EXPECT_FALSE(m.control);
    EXPECT_FALSE(m.shift);
    EXPECT_TRUE(InputModifiers::from(Qt::MetaModifier | Qt::ShiftModifier).control);
    EXPECT_TRUE(InputModifiers::isContextualClick(Qt::RightButton, Qt::NoModifier));
    EXPECT_TRUE(InputModifiers::isContextualClick(Qt::LeftButton, Qt::MetaModifier));
    EXPECT_FALSE(InputModifiers::isContextualClick(Qt::LeftButton, Qt::ControlModifier));
}

}  // namespace
