// Where the main window opens, from the saved values and the screens now.
#include "mainwindow/savedgeometry.h"
#include "platform/gui/kwindow.h"

#include <gtest/gtest.h>

namespace {

using P = SavedGeometry::Placement;
using V = SavedGeometry::Values;
constexpr std::nullopt_t no = std::nullopt;

struct Case {
    const char* name;
    V saved;  // width, height, left, top
    QList<ScreenBounds> screens;
    bool recordCurrent;
    std::optional<int64_t> left, top, width, height;
};

const QList<ScreenBounds> one{{0, 0, 1440, 900}};
const QList<ScreenBounds> two{{0, 0, 1440, 900}, {-1920, 0, 1920, 1080}};

TEST(SavedGeometry, PlacementRule)
{
    const Case cases[] = {
        {"all applied", {1200, 800, 200, 100}, one, false, 200, 100, 1200, 800},
        {"left beyond right bound", {1200, 800, 1341, 100}, one, false, no, no, no, no},
        {"left at right bound", {1200, 800, 1340, 100}, one, false, 1340, 100, 1200, 800},
        {"left at left bound", {1200, 800, -100, 100}, one, false, -100, 100, 1200, 800},
        {"left past left bound", {1200, 800, -101, 100}, one, false, no, no, no, no},
        {"top 39 kept at design", {1200, 800, 200, 39}, one, false, 200, no, 1200, 800},
        {"top 40 applied", {1200, 800, 200, 40}, one, false, 200, 40, 1200, 800},
        {"top beyond bottom bound", {1200, 800, 200, 801}, one, false, no, no, no, no},
        {"top above top bound", {1200, 800, 200, -101}, one, false, no, no, no, no},
        {"width 100 kept", {100, 800, 200, 100}, one, false, 200, 100, no, 800},
        {"width 101 applied", {101, 800, 200, 100}, one, false, 200, 100, 101, 800},
        {"height 100 kept", {1200, 100, 200, 100}, one, false, 200, 100, 1200, no},
        {"nothing saved: width 0", {0, 800, 200, 100}, one, true, no, no, no, no},
        {"nothing saved: height 0", {1200, 0, 5000, 5000}, one, true, no, no, no, no},
        {"second screen at the left", {1200, 800, -1800, 100}, two, false, -1800, 100, 1200, 800},
        {"second screen detached", {1200, 800, -1800, 100}, one, false, no, no, no, no},
        {"gap between screens is inside the bounds", {1200, 800, -1800, 950}, two, false, -1800, 950, 1200, 800},
        {"no screens: bounds around 0,0", {1200, 800, -100, -100}, {}, false, -100, no, 1200, 800},
        {"no screens, farther out", {1200, 800, -100, 40}, {}, false, no, no, no, no},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const P p = SavedGeometry::placement(c.saved, c.screens);
        EXPECT_EQ(p.recordCurrent, c.recordCurrent);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.top, c.top);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
}

TEST(SavedGeometry, RestoreAppliesToTheWindowOrRecordsIt)
{
    struct Case {
        const char* name;
        V saved;
        V expectedSaved;  // width, height, left, top after the call
        V expectedWindow;
    };
    const Case cases[] = {
        {"nothing saved: the window's geometry is recorded", {0, 0, 0, 0}, {600, 400, 10, 50}, {600, 400, 10, 50}},
        {"top too high: the rest applied", {1000, 700, 200, 20}, {1000, 700, 200, 20}, {1000, 700, 200, 50}},
        {"off every screen: nothing changes", {1000, 700, 5000, 100}, {1000, 700, 5000, 100}, {600, 400, 10, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KWindow w;
        w.setContentRect(10, 50, 600, 400);
        V saved = c.saved;
        SavedGeometry::restore(w, {saved.width, saved.height, saved.left, saved.top}, one);
        EXPECT_EQ(saved.width, c.expectedSaved.width);
        EXPECT_EQ(saved.height, c.expectedSaved.height);
        EXPECT_EQ(saved.left, c.expectedSaved.left);
        EXPECT_EQ(saved.top, c.expectedSaved.top);
        EXPECT_EQ(w.contentWidth(), c.expectedWindow.width);
        EXPECT_EQ(w.contentHeight(), c.expectedWindow.height);
        EXPECT_EQ(w.contentLeft(), c.expectedWindow.left);
        EXPECT_EQ(w.contentTop(), c.expectedWindow.top);
    }
}

}  // namespace
