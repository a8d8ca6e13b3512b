// Document and modal window bases: size from the list, the resize rule on
// real window resizes, window events, menu handlers.
#include "platform/gui/kdialog.h"
#include "platform/gui/kwindow.h"
#include "platform/gui/xcanvas.h"
#include "platform/gui/xlabel.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

ControlDescription canvas(const std::string& name, int l, int t, int w, int h, EdgeLocks locks)
{
    return {"Canvas", name, kNotAControlArray,
            PropertyListWriter()
                .string("Name", name)
                .integer("Left", l)
                .integer("Top", t)
                .integer("Width", w)
                .integer("Height", h)
                .boolean("LockLeft", locks.left)
                .boolean("LockTop", locks.top)
                .boolean("LockRight", locks.right)
                .boolean("LockBottom", locks.bottom)
                .bytes(),
            {}};
}

class DocWindow : public KWindow {
public:
    std::vector<std::string> events;
    bool keepOpen = false;

protected:
    void Layout() override
    {
        applyWindowProperties(PropertyListWriter()
                                  .integer("Width", 400)
                                  .integer("Height", 300)
                                  .integer("MinimumWidth", 64)
                                  .integer("MinimumHeight", 64)
                                  .string("Title", "Doc")
                                  .bytes());
    }
    void CreateControls() override
    {
        createGroup({canvas("All", 10, 10, 380, 200, {true, true, true, true}),
                     canvas("Corner", 350, 270, 40, 20, {false, false, true, true})});
    }
    void AddMenuHandlers() override
    {
        addMenuHandler("SetupNextFile", [this] {
            events.push_back("SetupNextFile");
            return true;
        });
    }
    void Event_Open() override { events.push_back("Open"); }
    bool Event_CancelClose(bool appQuitting) override
    {
        events.push_back(appQuitting ? "CancelClose quitting" : "CancelClose");
        return keepOpen;
    }
    void Event_Resized() override { events.push_back("Resized"); }
};

TEST(KWindow, ResizingTheWindowAppliesEveryControlsLocks)
{
    DocWindow w;
    w.build();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.contentWidth(), 400);
    EXPECT_EQ(w.contentHeight(), 300);
    w.setContentSize(500, 350);
    QApplication::processEvents();
    EXPECT_EQ(w.control<XCanvas>("All")->geometry(), QRect(10, 10, 480, 250));
    EXPECT_EQ(w.control<XCanvas>("Corner")->geometry(), QRect(450, 320, 40, 20));
    w.setContentSize(64, 64);
    QApplication::processEvents();
    EXPECT_EQ(w.control<XCanvas>("All")->width(), 44);
    EXPECT_EQ(w.control<XCanvas>("All")->height(), 0);  // never below 0
    w.setContentSize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(w.control<XCanvas>("All")->geometry(), QRect(10, 10, 380, 200));
    EXPECT_EQ(w.control<XCanvas>("Corner")->geometry(), QRect(350, 270, 40, 20));
}

TEST(KWindow, EventsMenuHandlersAndClose)
{
    DocWindow w;
    w.build();
    EXPECT_EQ(w.events.front(), "Open");
    EXPECT_TRUE(w.hasMenuHandler("SetupNextFile"));
    EXPECT_FALSE(w.hasMenuHandler("EditCut"));
    EXPECT_TRUE(w.handleMenuItem("SetupNextFile"));
    EXPECT_FALSE(w.handleMenuItem("EditCut"));
    EXPECT_EQ(w.events.back(), "SetupNextFile");

    w.events.clear();
    w.setContentSize(420, 300);
    QApplication::processEvents();
    EXPECT_NE(std::find(w.events.begin(), w.events.end(), "Resized"), w.events.end());

    w.keepOpen = true;
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.isClosed());
    EXPECT_EQ(w.events.back(), "CancelClose");
    w.keepOpen = false;
    EXPECT_TRUE(w.closeForQuit());
    EXPECT_EQ(w.events.back(), "CancelClose quitting");
    EXPECT_TRUE(w.isClosed());
}

TEST(KWindow, BuildsOnce)
{
    DocWindow w;
    w.build();
    EXPECT_THROW(w.build(), FormBuildError);
}

TEST(KWindow, MenuBarThatCannotBeHadStopsLayout)
{
    class BarWindow : public KWindow {
    protected:
        void Layout() override
        {
            installSharedMenuBar();
            applyWindowProperties(PropertyListWriter().string("Title", "Set").bytes());
        }
    };
    KWindow::menuBarProvider() = [] { return nullptr; };
    BarWindow w;
    EXPECT_THROW(w.build(), FormBuildError);
    KWindow::menuBarProvider() = nullptr;
    EXPECT_NE(w.windowTitle(), "Set");
}

class ProgressWindow : public KDialog {
protected:
    void Layout() override
    {
        applyWindowProperties(PropertyListWriter()
                                  .integer("Width", 668)
                                  .integer("Height", 106)
                                  .integer("Type", 1)
                                  .string("Title", "Demodulating to File")
                                  .boolean("Resizeable", false)
                                  .bytes());
    }
    void CreateControls() override
    {
        createGroup({{"Label", "Label1", kNotAControlArray,
                      PropertyListWriter().integer("Left", 20).integer("Top", 20).integer("Width", 600).integer("Height", 20).bytes(),
                      {}}});
    }
};

TEST(KDialog, BuiltModalAndNotShown)
{
    ProgressWindow d;
    d.build();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(d.windowTitle(), "Demodulating to File");
    EXPECT_EQ(d.size(), QSize(668, 106));
    ASSERT_NE(d.control<XLabel>("Label1"), nullptr);
    EXPECT_EQ(d.control<XLabel>("Label1")->geometry().topLeft(), QPoint(20, 20));
}

}  // namespace
