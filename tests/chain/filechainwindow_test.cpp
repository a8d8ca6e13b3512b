// The Chain Files window on the real main window: its form, its buttons,
// "Select I/Q Files" with scripted dialogs, its menu-item accessors and
// what the shared menu bar's commands do while it is in front.
#include "app/app.h"
#include "chain/chainbuilder.h"
#include "chain/filechainclass.h"
#include "chain/filechainwindow.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/processrecordingfilewaterfallthread.h"
#include "menus/mainmenubar.h"
#include "menus/menudispatcher.h"
#include "platform/services/screenprovider.h"
#include "recording/recordingfileclass.h"
#include "support/fakedialogs.h"
#include "support/mainwindowload.h"
#include "support/startedapp.h"
#include "support/onescreen.h"
#include "testgen/formatwriter.h"

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

class ChainWindow : public ::testing::Test {
protected:
    FakeDialogs dialogs{false};
    OneScreen screen;
    std::unique_ptr<App> app;
    std::unique_ptr<MainWindow> main;
    QPointer<FileChainWindow> chainWindow;  // deletes itself once closed
    QTemporaryDir tmp;
    fs::path root{tmp.path().toStdString()};
    int serial = 0;

    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        app = startedApp(dialogs);
        Dialogs::install(&dialogs);
        main = std::make_unique<MainWindow>();
        main->build();
        app->w = main.get();
        chainWindow = new FileChainWindow;
        chainWindow->build();
    }
    void TearDown() override
    {
        delete chainWindow.data();
        app->w = nullptr;
        main.reset();
        Dialogs::install(nullptr);
    }
    QString rec(int64_t start, double seconds)
    {
        testgen::RecordingParams p;
        p.format = "elad";
        p.sampleRate = 8000;
        p.startUnix = start;
        p.seconds = seconds;
        p.fileName = "rec" + std::to_string(++serial) + ".wav";
        return QString::fromStdString(testgen::writeRecording(p, root).path.string());
    }
    void select(const QStringList& files)
    {
        dialogs.openFilesReplies.push_back(files);
        chainWindow->PushButtonSelectFiles().click();
    }
    QStringList rowNames() const
    {
        QStringList names;
        for (int64_t r = 0; r < chainWindow->Listbox1().listCount(); ++r)
            names << chainWindow->Listbox1().cell(r, 0);
        return names;
    }
};

TEST_F(ChainWindow, FormHasTenControlsInPlaceWithTheirDesignValues)
{
    FileChainWindow& w = *chainWindow;
    EXPECT_EQ(w.windowTitle(), "Chain Recording Files");
    EXPECT_EQ(w.contentWidth(), 880);
    EXPECT_EQ(w.contentHeight(), 480);
    struct Place {
        const char* name;
        QRect rect;
        bool visible;
    } const places[] = {
        {"Listbox1", {20, 75, 840, 200}, true},
        {"PushButtonSelectFiles", {84, 302, 113, 20}, true},
        {"PushButtonWaterfall", {230, 302, 80, 20}, true},
        {"LabelCenterFreq", {593, 287, 230, 20}, true},
        {"LabelSampleRate", {593, 319, 230, 20}, true},
        {"LabelWordSize", {593, 351, 230, 20}, true},
        {"PushButtonDelete", {343, 302, 80, 20}, false},
        {"LabelStartTime", {593, 383, 238, 20}, true},
        {"LabelEndTime", {593, 415, 250, 20}, true},
        {"LabelLengthSeconds", {593, 440, 230, 20}, true},
    };
    std::vector<QWidget*> inOrder;
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        FormControl* c = w.controls().byName(p.name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->widget()->geometry(), p.rect);
        EXPECT_EQ(c->widget()->isVisibleTo(&w), p.visible);
        inOrder.push_back(c->widget());
    }
    // Locked to the left and top only: a larger window moves and grows nothing.
    w.setContentSize(1300, 900);
    QApplication::processEvents();
    for (const Place& p : places)
        EXPECT_EQ(w.controls().byName(p.name)->widget()->geometry(), p.rect) << p.name;
    // Tab order: the creation order.
    for (size_t i = 0; i + 1 < inOrder.size(); ++i) {
        QWidget* next = inOrder[i]->nextInFocusChain();
        while (next && next != inOrder[i + 1] && std::find(inOrder.begin(), inOrder.end(), next) == inOrder.end())
            next = next->nextInFocusChain();
        EXPECT_EQ(next, inOrder[i + 1]) << i;
    }
    for (const char* label : {"LabelCenterFreq", "LabelSampleRate", "LabelWordSize", "LabelStartTime", "LabelEndTime",
                              "LabelLengthSeconds"})
        EXPECT_EQ(w.controls().byName(label)->widget()->property("text").toString(), "Untitled");
    EXPECT_EQ(w.PushButtonSelectFiles().caption(), "Select I/Q Files");
    EXPECT_EQ(w.PushButtonWaterfall().caption(), "Waterfall");
    EXPECT_EQ(w.PushButtonDelete().caption(), "Delete");
    EXPECT_FALSE(w.PushButtonSelectFiles().isDefault());
    EXPECT_FALSE(w.PushButtonSelectFiles().autoDefault());
}

TEST_F(ChainWindow, TheListHasSixHeadedColumns)
{
    XListBox& list = chainWindow->Listbox1();
    ASSERT_EQ(list.columnCount(), 6);
    EXPECT_FALSE(list.isHeaderHidden());
    const QStringList headings{"File", "Start", "End", "Seconds", "Seconds", "Start"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(list.headerItem()->text(c), headings[c]);
    EXPECT_EQ(list.listCount(), 0);
    EXPECT_EQ(list.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(ChainWindow, SelectBuildsTheChainAndShowsIt)
{
    const QString a = rec(1700006400, 2), b = rec(1700006402, 3);
    select({b, a});
    EXPECT_EQ(dialogs.openFilesPrompts, QStringList{"Select I/Q recording files"});
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_TRUE(main->currentRecordingFile->chain);
    EXPECT_EQ(main->currentRecordingFile->chain->files.size(), 2u);
    EXPECT_EQ(rowNames(), (QStringList{"rec1.wav", "rec2.wav"}));
    EXPECT_EQ(chainWindow->LabelLengthSeconds().text(), "Length: 5 seconds");
    EXPECT_EQ(chainWindow->LabelWordSize().text(), "Word Size: 16 bits");
    EXPECT_TRUE(chainWindow->LabelEndTime().text().endsWith(" 00.00.05"));

    // A second selection replaces every row and the main window's chain.
    const auto first = main->currentRecordingFile;
    select({rec(1700100000, 1)});
    EXPECT_EQ(rowNames(), QStringList{"rec3.wav"});
    EXPECT_NE(main->currentRecordingFile, first);
    EXPECT_EQ(chainWindow->LabelLengthSeconds().text(), "Length: 1 seconds");
}

TEST_F(ChainWindow, AGapShowsItsMessageThenTheFilesBeforeIt)
{
    const QString a = rec(1700000000, 2), b = rec(1700000002, 2), c = rec(1700000010, 2);
    select({c, b, a});
    EXPECT_EQ(dialogs.messages(), QStringList{ChainBuilder::kGapMessage});
    EXPECT_EQ(rowNames(), (QStringList{"rec1.wav", "rec2.wav"}));
}

TEST_F(ChainWindow, CancelOrNothingReadableChangesNothing)
{
    select({rec(1700000000, 2)});
    const auto before = main->currentRecordingFile;
    const QString label = chainWindow->LabelStartTime().text();

    select({});  // cancelled
    EXPECT_EQ(main->currentRecordingFile, before);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    const fs::path text = root / "notes.txt";
    std::ofstream(text) << std::string(5000, 'x');
    select({QString::fromStdString(text.string())});
    EXPECT_EQ(main->currentRecordingFile, before);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains("notes.txt"));
    EXPECT_EQ(rowNames(), QStringList{"rec1.wav"});
    EXPECT_EQ(chainWindow->LabelStartTime().text(), label);
}

TEST_F(ChainWindow, WaterfallClosesTheWindowAndDeleteDropsTheChain)
{
    select({rec(1700000000, 2)});
    const auto chained = main->currentRecordingFile;
    chainWindow->PushButtonDelete_Action();
    EXPECT_EQ(main->currentRecordingFile, chained);
    EXPECT_FALSE(main->currentRecordingFile->chain);
    EXPECT_EQ(rowNames(), QStringList{"rec1.wav"});
    EXPECT_FALSE(chainWindow->isClosed());

    chainWindow->PushButtonWaterfall().click();
    EXPECT_TRUE(chainWindow->isClosed());
}

// A closed window is freed, also when Waterfall closes it; the next command
// makes a new, empty one. The chain stays the main window's.
TEST_F(ChainWindow, AClosedWindowIsFreedAndTheNextIsNew)
{
    app->w = main.get();
    FileChainWindow* w = FileChainWindow::instance();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w, chainWindow.data());
    const QPointer<FileChainWindow> first = w;
    dialogs.openFilesReplies.push_back({rec(1700000000, 2)});
    w->PushButtonSelectFiles().click();
    ASSERT_TRUE(main->currentRecordingFile && main->currentRecordingFile->chain);
    w->close();
    EXPECT_EQ(FileChainWindow::existing(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(main->currentRecordingFile->chain);

    const QPointer<FileChainWindow> second = FileChainWindow::instance();
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second->Listbox1().listCount(), 0);
    second->PushButtonWaterfall().click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    finishMainWindowLoad(*main);
}

TEST_F(ChainWindow, WaterfallLoadsTheChainInTheMainWindow)
{
    select({rec(1700000000, 2), rec(1700000002, 3)});
    ASSERT_TRUE(main->currentRecordingFile->chain);
    chainWindow->PushButtonWaterfall().click();
    EXPECT_TRUE(chainWindow->isClosed());
    ASSERT_TRUE(main->recordingProcessWaterfallThread);
    ASSERT_TRUE(main->waterfallPicture);
    EXPECT_EQ(main->waterfallPicture->height(), 5);
    EXPECT_TRUE(finishMainWindowLoad(*main)) << "the chain's load never completed";
    EXPECT_TRUE(main->windowTitle().contains(" - 5 seconds - Format: ")) << main->windowTitle().toStdString();
}

// A member removed or changed between "Select I/Q Files" and "Waterfall":
// one message names it, and neither window changes (the main window keeps
// the title and picture of the chain shown before; the Chain Files window
// stays open with the chosen chain, so it does not come back empty).
TEST_F(ChainWindow, WaterfallWithAMemberGoneOrChangedChangesNothing)
{
    struct Case {
        const char* name;
        bool removeIt;  // else it is cut short
        const char* says;
    } const cases[] = {
        {"removed", true, "is missing."},
        {"cut short", false, "has changed since the chain was built. Select the files again."},
    };
    // The Chain Files window opened anew; one that Waterfall closed deletes
    // itself, and the fixture's pointer forgets it.
    const auto reopen = [this] {
        delete chainWindow.data();
        chainWindow = new FileChainWindow;
        chainWindow->build();
    };
    int64_t base = 1700000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base += 1000;
        reopen();
        const QString a1 = rec(base, 2), a2 = rec(base + 2, 3);
        select({a1, a2});
        chainWindow->PushButtonWaterfall().click();
        ASSERT_TRUE(finishMainWindowLoad(*main));
        const QString title = main->windowTitle();
        const auto picture = main->waterfallPicture;

        // The Chain Files window opened again, and a second chain chosen.
        reopen();
        const QString b1 = rec(base + 500, 4), b2 = rec(base + 504, 4);
        select({b1, b2});
        const auto chosen = main->currentRecordingFile;
        const QStringList rows = rowNames();
        const QString length = chainWindow->LabelLengthSeconds().text();
        if (c.removeIt)
            fs::remove(b2.toStdString());
        else
            fs::resize_file(b2.toStdString(), fs::file_size(b2.toStdString()) - 4000);
        const qsizetype shown = dialogs.messages().size();

        chainWindow->PushButtonWaterfall().click();
        ASSERT_EQ(dialogs.messages().size(), shown + 1);
        EXPECT_EQ(dialogs.messages().back(),
                  "The chain cannot be shown: its file \"" + b2 + "\" " + QString::fromUtf8(c.says));
        EXPECT_FALSE(main->recordingProcessWaterfallThread) << "a load started";
        EXPECT_EQ(main->waterfallPicture, picture);
        EXPECT_EQ(main->windowTitle(), title);
        EXPECT_EQ(main->currentRecordingFile, chosen);
        EXPECT_FALSE(chainWindow->isClosed());
        EXPECT_EQ(rowNames(), rows);
        EXPECT_EQ(chainWindow->LabelLengthSeconds().text(), length);
        for (int i = 0; i < 10; ++i) {
            QTest::qWait(5);
            main->Timer1_Action();
        }
        EXPECT_EQ(main->windowTitle(), title);
        EXPECT_EQ(dialogs.messages().size(), shown + 1);
    }
}

// Run 1 .. 9 of the window's menu-item accessors, each with the main window's.
struct MenuAccessor {
    const char* name;
    std::function<QAction&(const FileChainWindow&)> chain;
    std::function<QAction&(const MainWindow&)> main;
};
#define ITEM(N) {#N, [](const FileChainWindow& w) -> QAction& { return w.N(); }, [](const MainWindow& w) -> QAction& { return w.N(); }}
const MenuAccessor kMenuAccessors[] = {
    ITEM(SetupMenu), ITEM(SetupUnlockUI), ITEM(SetupColorWaterfall), ITEM(SetupHelp), ITEM(SetupAboutOstrel),
    ITEM(EditPreferences), ITEM(EditMenu), ITEM(EditDemodulateMultipleFiles), ITEM(EditAutoSetdBSliders),
    ITEM(UntitledSeparator1), ITEM(EditSetBandwidthTo5kHz), ITEM(EditSetBandwidthTo45kHz), ITEM(EditSetBandwidthTo4kHz),
    ITEM(EditSetBandwidthTo35kHz), ITEM(EditSetBandwidthTo3kHz), ITEM(EditSetBandwidthTo25kHz),
    ITEM(EditSetBandwidthTo2kHz), ITEM(EditSetBandwidthTo15kHz), ITEM(EditSetBandwidthTo1kHz),
    ITEM(EditShiftDemodFreqUp10kHz), ITEM(EditShiftDemodFreqUp5kHz), ITEM(EditShiftDemodFreqUp1kHz),
    ITEM(EditShiftDemodFreqUp05kHz), ITEM(EditShiftDemodFreqUp01kHz), ITEM(EditShiftDemodFreqDown01kHz),
    ITEM(EditShiftDemodFreqDown05kHz), ITEM(EditShiftDemodFreqDown1kHz), ITEM(EditShiftDemodFreqDown5kHz),
    ITEM(EditShiftDemodFreqDown10kHz), ITEM(UntitledSeparator0), ITEM(SetupMaximumEndTime), ITEM(SetupZeroBeginning),
    ITEM(SetupZeroFrequencykHz), ITEM(UntitledSeparator), ITEM(EditSelectAll), ITEM(EditSeparator2), ITEM(EditClear),
    ITEM(EditPaste), ITEM(EditCopy), ITEM(EditCut), ITEM(EditSeparator1), ITEM(EditUndo), ITEM(FileMenu),
    ITEM(FileQuit), ITEM(FileMakeWaterfallFromMultipleFiles), ITEM(FileSaveDemodMultipleFilesSetup),
    ITEM(FileLoadDemodMultipleFilesSetup), ITEM(SetupChainFiles), ITEM(SetupNextFile),
    ITEM(SetupScrolltoEndofRecordingFiles), ITEM(SetupRefreshFileList), ITEM(FileSetRecordingFolder),
    ITEM(FileSelectDemodFileDirectory), ITEM(FileSetDemodFileDirectory),
};
#undef ITEM

TEST_F(ChainWindow, MenuAccessorsReturnTheMainWindowsItems)
{
    ASSERT_EQ(std::size(kMenuAccessors), 54u);
    for (const MenuAccessor& a : kMenuAccessors) {
        QAction& item = a.chain(*chainWindow);
        EXPECT_EQ(&item, &a.main(*main)) << a.name;
        EXPECT_EQ(item.objectName(), a.name);
    }
    EXPECT_EQ(chainWindow->FileQuit().menuRole(), QAction::QuitRole);
    EXPECT_EQ(chainWindow->SetupAboutOstrel().menuRole(), QAction::AboutRole);
}

TEST_F(ChainWindow, AWindowWithoutAMenuBarRaisesOnEveryMenuAccessor)
{
    chainWindow->setMenuBar(nullptr);
    for (const MenuAccessor& a : kMenuAccessors)
        EXPECT_THROW(a.chain(*chainWindow), NilObjectException) << a.name;
}

TEST_F(ChainWindow, InFrontOnlyTheApplicationsCommandsAndQuitAct)
{
    MenuDispatcher& d = MainMenuBar::instance()->dispatcher();
    const QStringList applicationItems{"SetupAboutOstrel", "EditPreferences", "SetupHelp", "EditDemodulateMultipleFiles",
                                       "FileMakeWaterfallFromMultipleFiles"};
    d.setActiveWindowSource([this] { return chainWindow.get(); });
    main->preventUiStuff = true;
    for (const MenuAccessor& a : kMenuAccessors) {
        const QString name = QString::fromLatin1(a.name);
        EXPECT_FALSE(chainWindow->hasMenuHandler(name)) << a.name;
        if (applicationItems.contains(name) || name == "FileQuit") {
            EXPECT_TRUE(d.wouldHandle(name)) << a.name;
            continue;
        }
        EXPECT_FALSE(d.wouldHandle(name)) << a.name;
        EXPECT_EQ(d.dispatch(name, chainWindow.get()), MenuDispatcher::Route::Nothing) << a.name;
    }
    // The main window's commands stay its own: its UI lock is as it was.
    EXPECT_TRUE(main->preventUiStuff);
    EXPECT_FALSE(FileChainWindow::existing());
    d.setActiveWindowSource([] { return QApplication::activeWindow(); });
}

}  // namespace
