// The real main window: what Open sets up, init's listing and re-expansion,
// choosing a row, the saved geometry and the splitter between list and waterfall.
#include "app/app.h"
#include "chain/filechainclass.h"
#include "chain/filechainwindow.h"
#include "mainwindow/mainwindow.h"
#include "platform/services/screenprovider.h"
#include "prefs/appprefs.h"
#include "prefs/mainwindowprefs.h"
#include "recording/recordingfileclass.h"
#include "support/fakedialogs.h"
#include "support/mainwindowload.h"
#include "support/startedapp.h"
#include "support/onescreen.h"
#include "support/waterfallcallrecorder.h"
#include "testgen/demofolder.h"
#include "testgen/formatwriter.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class MainWindowLife : public ::testing::Test {
protected:
    FakeDialogs dialogs{false};
    OneScreen screen;
    std::unique_ptr<App> app;
    std::unique_ptr<MainWindow> w;
    QTemporaryDir tmp;
    fs::path root{tmp.path().toStdString()};

    void SetUp() override
    {
        app = startedApp(dialogs);
        Dialogs::install(&dialogs);
    }
    void TearDown() override
    {
        w.reset();
        Dialogs::install(nullptr);
    }
    void open()
    {
        w = std::make_unique<MainWindow>();
        w->build();
    }
    // Runs the 250 ms tick until the load in progress has been handed over.
    void finishLoad()
    {
        ASSERT_TRUE(finishMainWindowLoad(*w)) << "the waterfall load never completed";
    }
    fs::path recording(const std::string& name, const fs::path& folder)
    {
        testgen::RecordingParams params;
        params.format = "perseus";
        params.centerFreqHz = 7100000;
        params.fileName = name;
        return testgen::writeRecording(params, folder).path;
    }
};

TEST_F(MainWindowLife, OpenMakesAnEmptyRecordingAndPlacesTheWindow)
{
    app->savedWidth = 1000;
    app->savedHeight = 700;
    app->savedXPos = 100;
    app->savedYPos = 80;
    open();
    EXPECT_EQ(w->waterfallPaintFirstLine, -1);
    ASSERT_TRUE(w->currentRecordingFile);
    EXPECT_TRUE(w->currentRecordingFile->file.has_value());
    EXPECT_EQ(w->currentRecordingFile->numberSeconds, 0u);
    // The placeholder holds an empty chain: no members and no block to play.
    ASSERT_TRUE(w->currentRecordingFile->chain);
    EXPECT_TRUE(w->currentRecordingFile->chain->files.empty());
    EXPECT_FALSE(w->currentRecordingFile->chain->mb);
    EXPECT_TRUE(w->didSetOurPositionFromSaved);
    EXPECT_EQ(w->contentWidth(), 1000);
    EXPECT_EQ(w->contentHeight(), 700);
    EXPECT_EQ(w->contentLeft(), 100);
    EXPECT_EQ(w->contentTop(), 80);
    EXPECT_EQ(static_cast<int64_t>(w->soundOutputDeviceIDs.size()), w->SoundOutputPopupMenu().listCount());

    // After Open, a resize stores all four values.
    w->setContentRect(150, 90, 900, 650);
    EXPECT_EQ(app->savedWidth, 900);
    EXPECT_EQ(app->savedHeight, 650);
    EXPECT_EQ(app->savedXPos, 150);
    EXPECT_EQ(app->savedYPos, 90);
}

TEST_F(MainWindowLife, NothingSavedRecordsTheDesignGeometry)
{
    open();
    EXPECT_EQ(app->savedWidth, 1200);
    EXPECT_EQ(app->savedHeight, 902);
}

TEST_F(MainWindowLife, InitListsReexpandsAndSetsTheVolume)
{
    fs::create_directories(root / "day1" / "evening");
    recording("a.raw", root);
    recording("b.raw", root / "day1");
    open();
    w->baseDirectory = makeFolderItem(root);
    w->directoriesToOpen = {makeFolderItem(root / "day1"), std::nullopt, makeFolderItem(root / "gone")};
    app->prefsVolume = 500.7;
    w->init();
    XListBox& l = w->ListboxFileList();
    EXPECT_EQ(w->items.size(), 1u);
    ASSERT_EQ(l.listCount(), 4);
    EXPECT_EQ(l.cell(0, 0), "a.raw");
    EXPECT_EQ(l.cell(1, 0), "day1");
    EXPECT_EQ(l.rowDepth(2), 1);
    ASSERT_EQ(w->openDirectories.size(), 1u);
    EXPECT_EQ(*w->openDirectories[0], root / "day1");
    EXPECT_EQ(w->OutputVolumeSlider().value64(), 500);
    EXPECT_EQ(app->prefsVolume, 500.0);
}

TEST_F(MainWindowLife, ChoosingRowsLoadsRecordingsOnly)
{
    const fs::path rec = recording("a.raw", root);
    fs::create_directories(root / "b");
    open();
    w->baseDirectory = makeFolderItem(root);
    w->init();
    XListBox& l = w->ListboxFileList();
    const auto before = w->currentRecordingFile;

    struct Case {
        const char* name;
        bool locked;
        int64_t row;
        bool loads;
    };
    const Case cases[] = {{"folder", false, 1, false}, {"file while locked", true, 0, false}, {"file", false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        l.setListIndex(-1);
        w->preventUiStuff = c.locked;
        l.setListIndex(c.row);
        EXPECT_EQ(w->currentRecordingFile != before, c.loads);
    }
    finishLoad();
    ASSERT_TRUE(w->currentRecordingFile->file);
    EXPECT_EQ(*w->currentRecordingFile->file, rec);
    EXPECT_GT(w->currentRecordingFile->numberSeconds, 0u);
    EXPECT_EQ(w->lastPlayedRowNum, 0);
    EXPECT_TRUE(w->windowTitle().contains(" - Center: 7.100 MHz ")) << w->windowTitle().toStdString();
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(MainWindowLife, MenuCommandsReachTheList)
{
    recording("a.raw", root);
    recording("b.raw", root);
    open();
    dialogs.folderReplies.push_back(tmp.path());
    EXPECT_TRUE(w->handleMenuItem("FileSetRecordingFolder"));
    EXPECT_EQ(w->ListboxFileList().listCount(), 2);
    w->preventUiStuff = true;
    EXPECT_TRUE(w->handleMenuItem("SetupNextFile"));
    EXPECT_EQ(w->ListboxFileList().listIndex(), 0);
    EXPECT_EQ(w->currentRecordingFile->numberSeconds, 0u);
    EXPECT_TRUE(w->handleMenuItem("SetupUnlockUI"));
    EXPECT_FALSE(w->preventUiStuff);
    EXPECT_TRUE(w->handleMenuItem("SetupNextFile"));
    EXPECT_GT(w->currentRecordingFile->numberSeconds, 0u);
    EXPECT_TRUE(w->handleMenuItem("SetupRefreshFileList"));
    EXPECT_TRUE(w->handleMenuItem("SetupScrolltoEndofRecordingFiles"));
}

// Chain Files shows the one Chain Files window, beside the main window and
// not modal; chosen again it brings back the same window, and after that
// window is closed it makes a new one. A closed window is freed.
TEST_F(MainWindowLife, ChainFilesShowsOneWindow)
{
    open();
    ASSERT_EQ(FileChainWindow::existing(), nullptr);
    EXPECT_TRUE(w->handleMenuItem("SetupChainFiles"));
    FileChainWindow* chain = FileChainWindow::existing();
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(chain->isVisible());
    EXPECT_FALSE(chain->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(chain->windowTitle(), "Chain Recording Files");
    EXPECT_EQ(chain->contentWidth(), 880);
    EXPECT_EQ(chain->contentHeight(), 480);

    chain->showMinimized();
    EXPECT_TRUE(w->handleMenuItem("SetupChainFiles"));
    EXPECT_EQ(FileChainWindow::existing(), chain);
    EXPECT_FALSE(chain->isMinimized());

    const QPointer<FileChainWindow> first = chain;
    chain->close();
    EXPECT_TRUE(w->handleMenuItem("SetupChainFiles"));
    FileChainWindow* again = FileChainWindow::existing();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, chain);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    const QPointer<FileChainWindow> second = again;
    again->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

TEST_F(MainWindowLife, SplitterMovesTheListWaterfallAxisAndLabel)
{
    open();
    imSplitter& s = w->ImSplitter1();
    EXPECT_FALSE(s.IsHorizontalSplitter());
    EXPECT_EQ(s.IsDockedPosition(), SplitterMotion::NotDocked);
    struct Case {
        const char* name;
        int64_t dx;
        int64_t expectedLeft;
    };
    const Case cases[] = {
        {"right 10", 10, 384}, {"to the before limit", -14, 370}, {"past it", -1, 370}, {"to the after limit", 330, 700},
        {"past it", 1, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t d = c.expectedLeft - s.controlLeft();
        const int64_t listW = w->ListboxFileList().controlWidth();
        const int64_t wfL = w->CanvasWaterfall().controlLeft(), wfW = w->CanvasWaterfall().controlWidth();
        const int64_t axL = w->CanvasFrequencyAxis().controlLeft(), axW = w->CanvasFrequencyAxis().controlWidth();
        const int64_t lbL = w->Label1z().controlLeft(), lbW = w->Label1z().controlWidth();
        s.MoveSplitter(c.dx, 0);
        EXPECT_EQ(s.controlLeft(), c.expectedLeft);
        EXPECT_EQ(w->ListboxFileList().controlWidth(), listW + d);
        EXPECT_EQ(w->CanvasWaterfall().controlLeft(), wfL + d);
        EXPECT_EQ(w->CanvasWaterfall().controlWidth(), wfW - d);
        EXPECT_EQ(w->CanvasFrequencyAxis().controlLeft(), axL + d);
        EXPECT_EQ(w->CanvasFrequencyAxis().controlWidth(), axW - d);
        EXPECT_EQ(w->Label1z().controlLeft(), lbL + d);
        EXPECT_EQ(w->Label1z().controlWidth(), lbW);
    }
    s.Dock(true);
    EXPECT_TRUE(s.IsDocked());
    EXPECT_EQ(s.controlLeft(), 370);
}

// ---- colour mode and replot ----

TEST_F(MainWindowLife, ColorWaterfallChoicesFollowTheCheckMark)
{
    WaterfallCallRecorder lib;
    open();
    struct Case {
        const char* name;
        int64_t restored;          // colorMode as the preferences reader restores it
        bool restoredMark;         // check mark (and colour palette) after the restore
        std::vector<int64_t> modesAfterChoices;  // colorMode after each menu choice
    };
    const Case cases[] = {
        {"colour, chosen twice", 1, true, {0, 1}},
        {"plain, chosen twice", 0, false, {1, 0}},
        {"5 counts as colour", 5, true, {0}},
        {"negative counts as plain", -3, false, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lib.clear();
        MainWindowPrefs(*app, *w).setColorMode(c.restored);
        EXPECT_EQ(w->colorMode, c.restored);
        EXPECT_EQ(w->SetupColorWaterfall().isChecked(), c.restoredMark);
        ASSERT_EQ(lib.colorModes.size(), 1u);
        EXPECT_EQ(lib.colorModes.back(), c.restoredMark ? 1 : 0);
        for (const int64_t mode : c.modesAfterChoices) {
            EXPECT_TRUE(w->handleMenuItem("SetupColorWaterfall"));
            EXPECT_EQ(w->colorMode, mode);
            EXPECT_EQ(w->SetupColorWaterfall().isChecked(), mode == 1);
            EXPECT_EQ(lib.colorModes.back(), mode);
        }
        // Every application of the palette replots once.
        EXPECT_EQ(lib.colorModes.size(), 1 + c.modesAfterChoices.size());
        EXPECT_EQ(lib.replots.size(), lib.colorModes.size());
    }
}

TEST_F(MainWindowLife, DbFieldsReplotOnEveryChange)
{
    WaterfallCallRecorder lib;
    open();
    XTextField& minField = w->TextFieldMinDb();
    XTextField& maxField = w->TextFieldMaxDb();
    maxField.setText("-30");
    minField.setText("");
    lib.clear();
    QTest::keyClicks(&minField, "-110");
    const double typedMinima[] = {0, -1, -11, -110};  // a lone minus sign reads as 0
    ASSERT_EQ(lib.replots.size(), std::size(typedMinima));
    for (size_t i = 0; i < lib.replots.size(); ++i) {
        EXPECT_EQ(lib.replots[i].minDb, typedMinima[i]) << i;
        EXPECT_EQ(lib.replots[i].maxDb, -30) << i;
    }

    struct Case {
        const char* name;
        XTextField* field;
        const char* text;
        double minDb, maxDb;
    };
    const Case cases[] = {
        {"minimum above the maximum passes unchanged", &minField, "-20", -20, -30},
        {"maximum below the minimum passes unchanged", &maxField, "-90", -20, -90},
        {"leading number of the text", &maxField, "-12.5 dB", -20, -12.5},
        {"no number passes 0", &minField, "abc", 0, -12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lib.clear();
        c.field->setText(c.text);
        ASSERT_EQ(lib.replots.size(), 1u);
        EXPECT_EQ(lib.replots[0].minDb, c.minDb);
        EXPECT_EQ(lib.replots[0].maxDb, c.maxDb);
        EXPECT_TRUE(lib.colorModes.empty());
    }
}

// Without a preferences file: colour, applied by the reader and again by init.
TEST_F(MainWindowLife, FirstStartAppliesTheColourPaletteTwice)
{
    WaterfallCallRecorder lib;
    app->setMainWindowFactory([] {
        auto* made = new MainWindow;
        made->build();
        return static_cast<QWidget*>(made);
    });
    AppPrefs::read(*app, PrefsStore(tmp.path() + "/work", tmp.path() + "/config"), MainWindowPrefs::of);
    ASSERT_NE(app->w, nullptr);
    w.reset(app->w);
    EXPECT_EQ(w->colorMode, 1);
    EXPECT_TRUE(w->SetupColorWaterfall().isChecked());
    EXPECT_EQ(lib.colorModes, (std::vector<int64_t>{1, 1}));
    EXPECT_GE(lib.replots.size(), 2u);
}

// ---- scroll bar over the waterfall picture ----

TEST_F(MainWindowLife, ResizeFitsTheScrollBarToThePicture)
{
    open();
    XScrollBar& bar = w->ScrollBarVertical();
    struct Case {
        const char* name;
        int pictureRows;  // 0: no picture
        bool afterOpen;   // false: resized while the geometry is not yet recorded
        int64_t windowHeight;
    };
    const Case cases[] = {
        {"no picture keeps the design range", 0, true, 850},
        {"an hour of rows", 3600, true, 800},
        {"an hour of rows, before the geometry guard", 3600, false, 860},
        {"odd canvas height", 3600, true, 801},
        {"picture shorter than the canvas", 10, true, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->waterfallPicture.reset();
        if (c.pictureRows > 0)
            w->waterfallPicture = std::make_shared<QImage>(2048, c.pictureRows, QImage::Format_RGB32);
        w->didSetOurPositionFromSaved = c.afterOpen;
        const int64_t savedHeight = app->savedHeight;
        w->setContentRect(100, 80, 1200, c.windowHeight);
        const int64_t canvas = w->CanvasWaterfall().controlHeight();
        if (c.pictureRows == 0) {
            EXPECT_EQ(bar.maximum64(), 100);
            EXPECT_EQ(bar.pageStep(), 20);
        } else {
            EXPECT_EQ(bar.maximum64(), c.pictureRows - canvas);
            EXPECT_EQ(bar.pageStep(), canvas / 2);
        }
        EXPECT_EQ(app->savedHeight, c.afterOpen ? c.windowHeight : savedHeight);
    }
}

// The splitter's own events carry its new place and the side docked at or
// left, to whichever handler binds them (the main window binds none).
TEST_F(MainWindowLife, SplitterEventsCarryThePlaceAndTheSide)
{
    open();
    imSplitter& s = w->ImSplitter1();
    std::vector<std::string> raised;
    auto bind = [&s](const char* event, std::any handler) {
        std::string error;
        EXPECT_TRUE(s.events().bind(event, handler, error)) << event << ": " << error;
    };
    bind("SplitterMoved", events::Position([&raised](int64_t x, int64_t y) {
             raised.push_back("moved " + std::to_string(x) + "," + std::to_string(y));
         }));
    bind("Docked", events::Side([&raised](bool before) { raised.push_back(before ? "docked before" : "docked after"); }));
    bind("Undocked",
         events::Side([&raised](bool before) { raised.push_back(before ? "undocked before" : "undocked after"); }));
    std::string error;
    EXPECT_FALSE(s.events().bind("SplitterMoved", std::any(events::Plain([] {})), error));

    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"moved right", [&s] { s.MoveSplitter(10, 0); }, {"moved 384,21"}},
        {"docked before", [&s] { s.Dock(true); }, {"moved 370,21", "docked before"}},
        {"moved off the before side", [&s] { s.MoveSplitter(5, 0); }, {"moved 375,21", "undocked before"}},
        {"docked after", [&s] { s.Dock(false); }, {"moved 700,21", "docked after"}},
        {"refused move keeps it docked", [&s] { s.MoveSplitter(1, 0); }, {}},
        {"moved off the after side", [&s] { s.MoveSplitter(-10, 0); }, {"moved 690,21", "undocked after"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raised.clear();
        c.act();
        EXPECT_EQ(raised, c.expected);
    }
}

TEST_F(MainWindowLife, CancelCloseNeverRefuses)
{
    open();
    EXPECT_TRUE(w->closeForQuit());
}

// The demo folder in the window, a recording chosen: its summary shows in
// the title. With KAVLOR_SCREENSHOT set (tools/check-folder-list.sh) the
// window is shown and saved there as a picture.
TEST_F(MainWindowLife, DemoFolderShownAndARecordingChosen)
{
    fs::create_directories(root / "demo");
    testgen::writeDemoFolder(root / "demo");
    fs::create_directories(root / "demo" / "more");
    recording("nested.raw", root / "demo" / "more");
    app->prefsFileStartTimeInList = true;
    open();
    w->baseDirectory = makeFolderItem(root / "demo");
    w->directoriesToOpen = {makeFolderItem(root / "demo" / "more")};
    w->init();
    XListBox& l = w->ListboxFileList();
    ASSERT_GT(l.listCount(), 3);
    int64_t chosen = -1;
    for (int64_t r = 0; r < l.listCount() && chosen < 0; ++r)
        if (l.cell(r, 0).endsWith(" kHz"))
            chosen = r;
    ASSERT_GE(chosen, 0);
    l.setListIndex(chosen);
    EXPECT_GT(w->currentRecordingFile->numberSeconds, 0u);
    finishLoad();
    EXPECT_TRUE(w->windowTitle().contains(" seconds - Format: ")) << w->windowTitle().toStdString();

    const QByteArray shot = qgetenv("KAVLOR_SCREENSHOT");
    if (!shot.isEmpty()) {
        w->show();
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(shot)));
    }
}

}  // namespace
