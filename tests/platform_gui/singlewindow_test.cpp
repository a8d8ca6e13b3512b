// One instance per window class, made on first use; a closed one no longer counts.
#include "platform/gui/singlewindow.h"

#include <gtest/gtest.h>

namespace {

class ToolWindow : public KWindow {
public:
    static int built;
    static bool failNext;

protected:
    void Layout() override
    {
        applyWindowProperties(PropertyListWriter().integer("Width", 200).integer("Height", 100).boolean("Visible", false).bytes());
    }
    void Event_Open() override
    {
        ++built;
        if (failNext) {
            failNext = false;
            throw FormBuildError("open failed");
        }
    }
};
int ToolWindow::built = 0;
bool ToolWindow::failNext = false;

TEST(SingleWindow, MadeOnceThenAgainAfterClose)
{
    EXPECT_EQ(SingleWindow<ToolWindow>::existing(), nullptr);
    ToolWindow* a = SingleWindow<ToolWindow>::get();
    EXPECT_EQ(SingleWindow<ToolWindow>::get(), a);
    EXPECT_EQ(ToolWindow::built, 1);
    EXPECT_TRUE(a->close());
    EXPECT_EQ(SingleWindow<ToolWindow>::existing(), nullptr);
    ToolWindow* b = SingleWindow<ToolWindow>::get();
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(ToolWindow::built, 2);
    delete a;
    b->close();
    delete b;
}

TEST(SingleWindow, FailedBuildLeavesNoInstance)
{
    ToolWindow::failNext = true;
    EXPECT_THROW(SingleWindow<ToolWindow>::get(), FormBuildError);
    EXPECT_EQ(SingleWindow<ToolWindow>::existing(), nullptr);
    ToolWindow* w = SingleWindow<ToolWindow>::get();
    EXPECT_NE(w, nullptr);
    w->close();
    delete w;
}

}  // namespace
