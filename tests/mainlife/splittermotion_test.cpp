// The splitter's limits, docking, and the controls it moves and resizes.
#include "controls/splittermotion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Rect {
    int64_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

class FakeTarget : public SplitterTarget {
public:
    explicit FakeTarget(Rect r) : r(r) {}
    Rect r;
    int64_t left() const override { return r.left; }
    int64_t top() const override { return r.top; }
    int64_t width() const override { return r.width; }
    int64_t height() const override { return r.height; }
    void setLeft(int64_t v) override { r.left = v; }
    void setTop(int64_t v) override { r.top = v; }
    void setWidth(int64_t v) override { r.width = v; }
    void setHeight(int64_t v) override { r.height = v; }
};

// The bar and what it sees around it.
class FakeBar : public FakeTarget, public SplitterMotion::Surroundings {
public:
    FakeBar() : FakeTarget(Rect{}) {}
    int64_t winW = 1200, winH = 902;
    int64_t mx = 0, my = 0;
    int64_t windowWidth() const override { return winW; }
    int64_t windowHeight() const override { return winH; }
    int64_t mouseX() const override { return mx; }
    int64_t mouseY() const override { return my; }
};

// The main window's set-up: list before, waterfall and axis after, label moved.
struct MainWindowSplitter {
    FakeBar bar;
    SplitterMotion s{bar, bar};
    FakeTarget list{{20, 485, 352, 370}};
    FakeTarget waterfall{{404, 66, 736, 771}};
    FakeTarget axis{{384, 837, 786, 24}};
    FakeTarget label{{438, 873, 100, 20}};
    std::vector<std::string> events;

    MainWindowSplitter()
    {
        bar.r = {374, 21, 5, 850};
        s.MinBeforeArea = 370;
        s.MinAfterArea = 500;
        s.onSplitterMoved = [this](int64_t x, int64_t y) {
            events.push_back("moved " + std::to_string(x) + "," + std::to_string(y));
        };
        s.onDocked = [this](bool b) { events.push_back(b ? "docked before" : "docked after"); };
        s.onUndocked = [this](bool b) { events.push_back(b ? "undocked before" : "undocked after"); };
        s.open();
        s.AddControl(&list, true);
        s.AddControl(&waterfall, false);
        s.AddControl(&axis, false);
        s.AddControlNoResize(&label, false);
    }

    void drag(int64_t dx, int64_t dy = 0)
    {
        s.mouseDown();
        bar.mx += dx;
        bar.my += dy;
        s.mouseDrag();
    }
};

TEST(SplitterMotion, DragWithinAndBeyondTheLimits)
{
    struct Case {
        const char* name;
        int64_t dx, dy;
        int64_t expectedLeft;
        bool moved;
    };
    const Case cases[] = {
        {"right by 10", 10, 0, 384, true},
        {"to the before limit exactly", -4, 0, 370, true},
        {"one short of the before limit: refused, no snap", -5, 0, 374, false},
        {"to the after limit exactly", 326, 0, 700, true},
        {"one past the after limit", 327, 0, 374, false},
        {"no movement", 0, 0, 374, false},
        {"straight down: accepted, nothing moves", 0, 15, 374, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowSplitter m;
        m.drag(c.dx, c.dy);
        EXPECT_EQ(m.bar.r.left, c.expectedLeft);
        EXPECT_EQ(m.bar.r.top, 21);
        EXPECT_EQ(!m.events.empty(), c.moved);
        const int64_t d = c.moved ? c.expectedLeft - 374 : 0;
        EXPECT_EQ(m.list.r, (Rect{20, 485, 352 + d, 370}));
        EXPECT_EQ(m.waterfall.r, (Rect{404 + d, 66, 736 - d, 771}));
        EXPECT_EQ(m.axis.r, (Rect{384 + d, 837, 786 - d, 24}));
        EXPECT_EQ(m.label.r, (Rect{438 + d, 873, 100, 20}));
    }
}

TEST(SplitterMotion, ARefusedStepIsMeasuredFromTheLastAcceptedPosition)
{
    MainWindowSplitter m;
    m.s.mouseDown();
    m.bar.mx = -10;  // 364: refused
    m.s.mouseDrag();
    EXPECT_EQ(m.bar.r.left, 374);
    m.bar.mx = -2;  // 372 measured from the press
    m.s.mouseDrag();
    EXPECT_EQ(m.bar.r.left, 372);
    m.bar.mx = 8;  // +10 from the last accepted move
    m.s.mouseDrag();
    EXPECT_EQ(m.bar.r.left, 382);
    EXPECT_EQ(m.list.r.width, 360);
}

TEST(SplitterMotion, OrientationFromTheSizeAtOpen)
{
    struct Case {
        Rect bar;
        bool horizontal;
    };
    const Case cases[] = {{{0, 0, 5, 100}, false}, {{0, 0, 100, 5}, true}, {{0, 0, 20, 20}, false}};
    for (const Case& c : cases) {
        FakeBar bar;
        bar.r = c.bar;
        SplitterMotion s(bar, bar);
        s.open();
        EXPECT_EQ(s.isHorizontal(), c.horizontal);
        EXPECT_FALSE(s.IsDocked());
        EXPECT_EQ(s.IsDockedPosition(), SplitterMotion::NotDocked);
    }
}

TEST(SplitterMotion, AdjustmentsFollowTheBarsAxisAndListOrder)
{
    struct Case {
        const char* name;
        Rect bar;
        int64_t dx, dy;
        Rect before, after;
    };
    const Rect start{100, 100, 50, 40};
    const Case cases[] = {
        {"vertical bar: x only", {200, 0, 5, 400}, 10, 7, {100, 100, 60, 40}, {110, 100, 40, 40}},
        {"horizontal bar: y only", {0, 200, 400, 5}, 10, 7, {100, 100, 50, 47}, {100, 107, 50, 33}},
        {"vertical bar, negative", {200, 0, 5, 400}, -10, 3, {100, 100, 40, 40}, {90, 100, 60, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBar bar;
        bar.r = c.bar;
        SplitterMotion s(bar, bar);
        s.open();
        FakeTarget before(start), after(start);
        s.AddControl(&before, true);
        s.AddControl(&after, false);
        s.AddControl(nullptr, false);  // skipped
        s.MoveSplitter(c.dx, c.dy);
        EXPECT_EQ(before.r, c.before);
        EXPECT_EQ(after.r, c.after);
    }

    // One control in two lists, and twice in one: every adjustment applies.
    FakeBar bar;
    bar.r = {200, 0, 5, 400};
    SplitterMotion s(bar, bar);
    s.open();
    FakeTarget t(start);
    s.AddControl(&t, true);
    s.AddControl(&t, true);
    s.AddControlNoResize(&t, false);
    s.MoveSplitter(10, 0);
    EXPECT_EQ(t.r, (Rect{110, 100, 70, 40}));
}

TEST(SplitterMotion, DockingAndUndocking)
{
    // Narrowed window: Left 374 > 400 - 40, press and release docks after;
    // the move to 400 - 500 is refused, the bar stays.
    {
        MainWindowSplitter m;
        m.bar.winW = 400;
        m.s.mouseDown();
        m.s.mouseUp();
        EXPECT_TRUE(m.s.IsDocked());
        EXPECT_EQ(m.s.IsDockedPosition(), SplitterMotion::DockedAfter);
        EXPECT_EQ(m.bar.r.left, 374);
        EXPECT_EQ(m.events, (std::vector<std::string>{"docked after"}));
        // Release and double-click on a docked bar do nothing.
        m.s.DoubleClickAction = 1;
        m.s.doubleClick();
        m.s.mouseUp();
        EXPECT_EQ(m.events.size(), 1u);
    }
    // Double-click docking to each side, then a drag undocks.
    struct Case {
        int64_t action;
        int64_t expectedLeft;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {1, 370, {"moved 370,21", "docked before", "moved 380,21", "undocked before"}},
        {2, 700, {"moved 700,21", "docked after", "moved 690,21", "undocked after"}},
        {0, 374, {"moved 364,21"}},
    };
    for (const Case& c : cases) {
        MainWindowSplitter m;
        m.s.MinBeforeArea = c.action == 0 ? 0 : 370;
        m.s.DoubleClickAction = c.action;
        m.s.doubleClick();
        EXPECT_EQ(m.bar.r.left, c.expectedLeft);
        m.drag(c.action == 2 ? -10 : (c.action == 1 ? 10 : -10));
        EXPECT_EQ(m.events, c.expected);
        EXPECT_FALSE(m.s.IsDocked());
        EXPECT_EQ(m.s.IsDockedPosition(), SplitterMotion::NotDocked);
    }
    // Release exactly at DockBeforeSize does not dock; below it does.
    {
        MainWindowSplitter m;
        m.s.MinBeforeArea = 0;
        m.bar.r.left = 40;
        m.s.mouseUp();
        EXPECT_FALSE(m.s.IsDocked());
        m.bar.r.left = 39;
        m.s.mouseUp();
        EXPECT_EQ(m.s.IsDockedPosition(), SplitterMotion::DockedBefore);
        EXPECT_EQ(m.bar.r.left, 0);
    }
    // Docking where the bar already stands, mouse at rest: nothing moves, still docked.
    {
        MainWindowSplitter m;
        m.bar.r.left = 370;
        m.s.Dock(true);
        EXPECT_EQ(m.events, (std::vector<std::string>{"docked before"}));
        EXPECT_TRUE(m.s.IsDocked());
    }
}

}  // namespace
