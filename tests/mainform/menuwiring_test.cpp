// The main window's menu wiring: 31 items of the shared menu bar, each
// chosen with the main window active, reach the window's action of that name.
#include "mainwindow/mainwindow.h"
#include "menus/mainmenubar.h"

#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kBoundInOrder[] = {
    "FileSetRecordingFolder",
    "SetupColorWaterfall",
    "SetupRefreshFileList",
    "SetupZeroBeginning",
    "SetupMaximumEndTime",
    "SetupZeroFrequencykHz",
    "SetupScrolltoEndofRecordingFiles",
    "SetupNextFile",
    "SetupChainFiles",
    "SetupUnlockUI",
    "FileSetDemodFileDirectory",
    "EditAutoSetdBSliders",
    "EditShiftDemodFreqDown01kHz",
    "EditShiftDemodFreqDown05kHz",
    "EditShiftDemodFreqDown1kHz",
    "EditShiftDemodFreqUp01kHz",
    "EditShiftDemodFreqUp05kHz",
    "EditShiftDemodFreqUp1kHz",
    "EditShiftDemodFreqDown5kHz",
    "EditShiftDemodFreqDown10kHz",
    "EditShiftDemodFreqUp5kHz",
    "EditShiftDemodFreqUp10kHz",
    "EditSetBandwidthTo1kHz",
    "EditSetBandwidthTo2kHz",
    "EditSetBandwidthTo3kHz",
    "EditSetBandwidthTo4kHz",
    "EditSetBandwidthTo5kHz",
    "EditSetBandwidthTo15kHz",
    "EditSetBandwidthTo25kHz",
    "EditSetBandwidthTo35kHz",
    "EditSetBandwidthTo45kHz",
};

// Records which action ran. The actions' bodies need the controls this
// window leaves out; they are tested on the full window.
class SpyWindow : public MainWindow {
public:
    std::vector<std::string> calls;

#define SPY(item)                    \
    bool _##item##_Action() override \
    {                                \
        calls.push_back(#item);      \
        return true;                 \
    }
    SPY(FileSetRecordingFolder)
    SPY(SetupColorWaterfall)
    SPY(SetupRefreshFileList)
    SPY(SetupZeroBeginning)
    SPY(SetupMaximumEndTime)
    SPY(SetupZeroFrequencykHz)
    SPY(SetupScrolltoEndofRecordingFiles)
    SPY(SetupNextFile)
    SPY(SetupChainFiles)
    SPY(SetupUnlockUI)
    SPY(FileSetDemodFileDirectory)
    SPY(EditAutoSetdBSliders)
    SPY(EditShiftDemodFreqDown01kHz)
    SPY(EditShiftDemodFreqDown05kHz)
    SPY(EditShiftDemodFreqDown1kHz)
    SPY(EditShiftDemodFreqUp01kHz)
    SPY(EditShiftDemodFreqUp05kHz)
    SPY(EditShiftDemodFreqUp1kHz)
    SPY(EditShiftDemodFreqDown5kHz)
    SPY(EditShiftDemodFreqDown10kHz)
    SPY(EditShiftDemodFreqUp5kHz)
    SPY(EditShiftDemodFreqUp10kHz)
    SPY(EditSetBandwidthTo1kHz)
    SPY(EditSetBandwidthTo2kHz)
    SPY(EditSetBandwidthTo3kHz)
    SPY(EditSetBandwidthTo4kHz)
    SPY(EditSetBandwidthTo5kHz)
    SPY(EditSetBandwidthTo15kHz)
    SPY(EditSetBandwidthTo25kHz)
    SPY(EditSetBandwidthTo35kHz)
    SPY(EditSetBandwidthTo45kHz)
#undef SPY

protected:
    void CreateControls() override {}
};

class MenuWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        KWindow::menuBarProvider() = [] {
            auto* bar = new QMenuBar;
            MainMenuBar::instance()->installOn(bar);
            return bar;
        };
        w = std::make_unique<SpyWindow>();
        w->build();
        KWindow::menuBarProvider() = nullptr;
        MainMenuBar::instance()->dispatcher().setActiveWindowSource([this] { return w.get(); });
    }
    void TearDown() override { MainMenuBar::instance()->dispatcher().setActiveWindowSource(nullptr); }

    std::unique_ptr<SpyWindow> w;
};

TEST_F(MenuWiring, BindsThirtyOneItemsInOrder)
{
    const auto& bindings = MainWindow::menuBindings();
    ASSERT_EQ(bindings.size(), std::size(kBoundInOrder));
    for (size_t i = 0; i < bindings.size(); ++i)
        EXPECT_STREQ(bindings[i].item, kBoundInOrder[i]) << i;
}

TEST_F(MenuWiring, ChoosingEachItemRunsItsActionOnTheActiveMainWindow)
{
    for (const char* item : kBoundInOrder) {
        SCOPED_TRACE(item);
        w->calls.clear();
        QAction* action = MainMenuBar::instance()->_Lookup(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_EQ(w->calls.size(), 1u);
        EXPECT_EQ(w->calls[0], item);
        EXPECT_TRUE(w->handleMenuItem(QString::fromLatin1(item)));
    }
}

TEST_F(MenuWiring, BindsNoOtherItem)
{
    const char* const unbound[] = {"FileQuit", "FileSelectDemodFileDirectory", "SetupAboutOstrel", "EditPreferences",
                                   "SetupHelp", "EditDemodulateMultipleFiles", "FileMakeWaterfallFromMultipleFiles",
                                   "FileLoadDemodMultipleFilesSetup", "FileSaveDemodMultipleFilesSetup", "EditUndo",
                                   "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll", "EditSeparator1",
                                   "UntitledSeparator", "FileMenu", "EditMenu", "SetupMenu"};
    for (const char* item : unbound)
        EXPECT_FALSE(w->hasMenuHandler(QString::fromLatin1(item))) << item;
}

}  // namespace
