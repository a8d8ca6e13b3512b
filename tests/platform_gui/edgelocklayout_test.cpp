// One resize rule for every control: locks on opposite edges stretch,
// a lock on the far edge only moves.
#include "platform/gui/edgelocklayout.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

EdgeLocks locks(bool l, bool t, bool r, bool b)
{
    return EdgeLocks{l, t, r, b};
}

TEST(EdgeLockLayout, PlacesByTheLockedEdges)
{
    const QSize design(1200, 902);
    const QSize bigger(1300, 1002);  // 100 wider and higher
    struct Case {
        const char* control;
        QRect anchor;
        EdgeLocks locks;
        QRect expected;
    };
    const Case cases[] = {
        {"list: left, top, bottom", {20, 485, 352, 370}, locks(true, true, false, true), {20, 485, 352, 470}},
        {"waterfall: all four", {404, 66, 736, 771}, locks(true, true, true, true), {404, 66, 836, 871}},
        {"scroll bar: top, right, bottom", {1140, 68, 15, 767}, locks(false, true, true, true), {1240, 68, 15, 867}},
        {"axis: left, right, bottom", {384, 837, 786, 24}, locks(true, false, true, true), {384, 937, 886, 24}},
        {"label: left, bottom", {438, 873, 100, 20}, locks(true, false, false, true), {438, 973, 100, 20}},
        {"none", {10, 10, 50, 20}, locks(false, false, false, false), {10, 10, 50, 20}},
        {"right only", {10, 10, 50, 20}, locks(false, false, true, false), {110, 10, 50, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EdgeLockLayout::place(c.anchor, c.locks, design, bigger), c.expected) << c.control;
}

TEST(EdgeLockLayout, ShrinkingToTheMinimumAndBackLosesNothing)
{
    QWidget parent;
    QWidget* w = new QWidget(&parent);
    w->setGeometry(404, 66, 736, 771);
    EdgeLockLayout layout(QSize(1200, 902));
    layout.track(w, locks(true, true, true, true));
    layout.resizeContent(QSize(64, 64));
    EXPECT_EQ(w->width(), 0);
    EXPECT_EQ(w->height(), 0);
    layout.resizeContent(QSize(1200, 902));
    EXPECT_EQ(w->geometry(), QRect(404, 66, 736, 771));
}

TEST(EdgeLockLayout, ControlMovedByCodeKeepsItsNewPlace)
{
    QWidget parent;
    parent.resize(1200, 902);
    QWidget* w = new QWidget(&parent);
    w->setGeometry(404, 66, 736, 771);
    EdgeLockLayout layout(QSize(1200, 902));
    layout.track(w, locks(true, true, true, true));
    parent.show();
    w->setGeometry(504, 66, 636, 771);  // a splitter moved it
    layout.resizeContent(QSize(1300, 902));
    EXPECT_EQ(w->geometry(), QRect(504, 66, 736, 771));
}

}  // namespace
