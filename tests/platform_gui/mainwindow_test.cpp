// The main window's frame: its own list, size, buttons, menu bar and events.
#include "mainwindow/mainwindow.h"
#include "platform/gui/propertylistreader.h"

#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

// The frame alone: the control table and its handlers come with the window's
// controls and are tested there.
class FrameOnly : public MainWindow {
protected:
    void CreateControls() override {}
};

TEST(MainWindowFrame, WindowListHas22EntriesIn375Bytes)
{
    const std::string list = MainWindow::windowPropertyList();
    EXPECT_EQ(list.size(), 375u);
    auto r = PropertyListReader::read(list, PropertyTypes::framework());
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.entries.size(), 22u);
    EXPECT_EQ(r.entries.front().name, "Width");
    EXPECT_EQ(r.entries.back().name, "LiveResize");
    EXPECT_EQ(list.substr(0, 14), std::string("Width \xB0\x04\0\0\0\0\0\0", 14));
}

TEST(MainWindowFrame, BuiltWithDesignSizeTitleAndNoCloseButton)
{
    int barsMade = 0;
    KWindow::menuBarProvider() = [&] {
        ++barsMade;
        auto* bar = new QMenuBar;
        bar->addMenu("File");
        return bar;
    };
    auto* w = new FrameOnly;
    w->build();
    KWindow::menuBarProvider() = nullptr;
    EXPECT_EQ(barsMade, 1);
    EXPECT_NE(w->menuBar(), nullptr);
    EXPECT_EQ(w->windowTitle(), "Untitled");
    EXPECT_EQ(w->contentWidth(), 1200);
    EXPECT_EQ(w->contentHeight(), 902);
    EXPECT_EQ(w->centralWidget()->size(), QSize(1200, 902));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w->isVisible());

    // A window-manager close asks the application to quit instead.
    int quitRequests = 0;
    QObject::connect(w, &KWindow::quitRequested, w, [&] { ++quitRequests; });
    EXPECT_FALSE(w->close());
    EXPECT_EQ(quitRequests, 1);
    EXPECT_TRUE(w->isVisible());

    EXPECT_TRUE(w->closeForQuit());
    EXPECT_TRUE(w->isClosed());
    delete w;
}

}  // namespace
