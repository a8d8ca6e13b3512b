#include "menus/hostwindow.h"
#include "menus/mainmenubar.h"
#include "platform/sys/systemlog.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using Route = MenuDispatcher::Route;

// The shared bar's dispatcher, with the test's own application handlers and
// active window; restored afterwards.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        d().setApplicationHost(&app);
        d().setActiveWindowSource([this] { return active; });
        d().setQuitHandler([this] { ++quits; });
    }
    void TearDown() override
    {
        d().setApplicationHost(nullptr);
        d().setActiveWindowSource([] { return QApplication::activeWindow(); });
        d().setQuitHandler([] { QCoreApplication::quit(); });
    }
    static MenuDispatcher& d() { return MainMenuBar::instance()->dispatcher(); }
    static void choose(const char* name) { MainMenuBar::instance()->_Lookup(QString::fromLatin1(name))->trigger(); }

    HostApp app;
    QWidget* active = nullptr;
    int quits = 0;
};

}

TEST_F(Dispatch, RoutesToTheActiveWindowThenTheApplicationThenNothing)
{
    HostWindow window;
    window.bind("SetupUnlockUI", [] { return true; });
    window.bind("SetupNextFile", [] { return false; });  // not handled: goes on
    app.handlers.insert("SetupHelp", [] { return true; });
    app.handlers.insert("SetupNextFile", [] { return true; });
    QWidget plain;

    struct Case {
        const char* item;
        QWidget* activeWindow;
        Route route;
    };
    const Case cases[] = {
        {"SetupUnlockUI", &window, Route::Window},
        {"SetupHelp", &window, Route::Application},
        {"SetupNextFile", &window, Route::Application},
        {"SetupHelp", &plain, Route::Application},
        {"SetupHelp", nullptr, Route::Application},
        {"SetupUnlockUI", &plain, Route::Nothing},
        {"SetupUnlockUI", nullptr, Route::Nothing},
        {"EditSetBandwidthTo3kHz", &window, Route::Nothing},
        {"FileQuit", &window, Route::Quit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d().dispatch(QString::fromLatin1(c.item), c.activeWindow), c.route) << c.item;
    EXPECT_EQ(quits, 1);
}

TEST_F(Dispatch, AChosenItemReachesTheHandlerOfTheWindowInFront)
{
    HostWindow front, back;
    int frontRuns = 0, backRuns = 0;
    front.bind("SetupRefreshFileList", [&] { return ++frontRuns, true; });
    back.bind("SetupRefreshFileList", [&] { return ++backRuns, true; });
    active = &front;
    choose("SetupRefreshFileList");
    active = &back;
    choose("SetupRefreshFileList");
    choose("SetupRefreshFileList");
    EXPECT_EQ(frontRuns, 1);
    EXPECT_EQ(backRuns, 2);
}

TEST_F(Dispatch, ApplicationItemsActTheSameWhicheverWindowIsInFront)
{
    int runs = 0;
    app.handlers.insert("EditPreferences", [&] { return ++runs, true; });
    HostWindow window;
    for (QWidget* w : {static_cast<QWidget*>(&window), static_cast<QWidget*>(nullptr)}) {
        active = w;
        choose("EditPreferences");
    }
    EXPECT_EQ(runs, 2);
}

TEST_F(Dispatch, TheCheckMarkReadsAsBeforeTheChoice)
{
    // As the colour-mode command does: read the mark, switch the mode, set
    // the mark from the mode.
    QAction* mark = MainMenuBar::instance()->_Lookup("SetupColorWaterfall");
    mark->setChecked(false);
    bool colour = false;
    QList<bool> seen;
    HostWindow window;
    window.bind("SetupColorWaterfall", [&] {
        seen.append(mark->isChecked());
        colour = !mark->isChecked();
        mark->setChecked(colour);
        return true;
    });
    active = &window;
    choose("SetupColorWaterfall");
    EXPECT_TRUE(colour);
    EXPECT_TRUE(mark->isChecked());
    choose("SetupColorWaterfall");
    EXPECT_FALSE(colour);
    EXPECT_FALSE(mark->isChecked());
    EXPECT_EQ(seen, (QList<bool>{false, true}));
}

TEST_F(Dispatch, AnUnhandledChoiceLeavesTheMarkAsItWas)
{
    QAction* mark = MainMenuBar::instance()->_Lookup("SetupColorWaterfall");
    mark->setChecked(true);
    choose("SetupColorWaterfall");
    EXPECT_TRUE(mark->isChecked());
    mark->setChecked(false);
}

TEST_F(Dispatch, AnExceptionFromAHandlerIsReportedAndGoesNoFurther)
{
    QStringList log;
    systemlog::setSink([&](const std::string& line) { log.append(QString::fromStdString(line)); });
    HostWindow window;
    window.bind("SetupChainFiles", []() -> bool { throw std::runtime_error("function not found: ShowChain"); });
    EXPECT_EQ(d().dispatch("SetupChainFiles", &window), Route::Nothing);
    systemlog::setSink(nullptr);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("SetupChainFiles"));
    EXPECT_TRUE(log[0].contains("function not found: ShowChain"));
}

TEST_F(Dispatch, StandardEditingItemsActOnTheFocusedTextField)
{
    HostWindow window;
    auto* field = new QLineEdit("7100.5", &window);
    window.setCentralWidget(field);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    field->deselect();
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(d().dispatch("EditSelectAll", &window), Route::TextField);
    EXPECT_EQ(field->selectedText(), "7100.5");
    EXPECT_EQ(d().dispatch("EditClear", &window), Route::TextField);
    EXPECT_EQ(field->text(), "");
}

// Keys pressed in a window whose text field has the focus.
class MenuKeys : public Dispatch {
protected:
    void SetUp() override
    {
        Dispatch::SetUp();
        d().setActiveWindowSource([] { return QApplication::activeWindow(); });
        MainMenuBar::instance()->installOn(window.menuBar());
        field = new QLineEdit("12.5", &window);
        window.setCentralWidget(field);
        for (const char* name : {"SetupZeroFrequencykHz", "SetupScrolltoEndofRecordingFiles", "EditShiftDemodFreqUp01kHz",
                 "EditShiftDemodFreqDown01kHz", "SetupNextFile"})
            window.bind(name, [] { return true; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));
        // Without a window manager (Xvfb) nothing activates windows for us.
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
    }

    HostWindow window;
    QLineEdit* field = nullptr;
};

TEST_F(MenuKeys, MenuShortcutsWinOverTheFieldsOwnBindings)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* item;
    };
    const Case cases[] = {
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "SetupZeroFrequencykHz"},
        {Qt::Key_E, Qt::ControlModifier, "SetupScrolltoEndofRecordingFiles"},
        {Qt::Key_3, Qt::ControlModifier | Qt::AltModifier, "EditShiftDemodFreqUp01kHz"},
        {Qt::Key_3, Qt::ControlModifier, "EditShiftDemodFreqDown01kHz"},
        {Qt::Key_N, Qt::ControlModifier, "SetupNextFile"},
    };
    for (const Case& c : cases) {
        window.handled.clear();
        QTest::keyClick(field, c.key, c.mods);
        EXPECT_EQ(window.handled, QStringList{QString::fromLatin1(c.item)}) << c.item;
    }
    EXPECT_EQ(field->text(), "12.5");
}

TEST_F(MenuKeys, TheFieldKeepsItsEditingKeys)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);  // cut, in the field
    EXPECT_EQ(field->text(), "");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);  // undo, in the field
    EXPECT_EQ(field->text(), "12.5");
    EXPECT_TRUE(window.handled.isEmpty());
}

TEST_F(MenuKeys, QuitKeyQuits)
{
    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
}

TEST_F(Dispatch, AnOpenMenuShowsEnabledOnlyWhatTheWindowInFrontOrTheApplicationTakes)
{
    HostWindow window;
    window.bind("SetupNextFile", [] { return true; });
    app.handlers.insert("FileMakeWaterfallFromMultipleFiles", [] { return true; });
    active = &window;
    QMenu* file = MainMenuBar::instance()->Child("FileMenu")->menu();
    QMetaObject::invokeMethod(file, "aboutToShow");
    auto enabled = [](const char* name) { return MainMenuBar::instance()->_Lookup(QString::fromLatin1(name))->isEnabled(); };
    EXPECT_TRUE(enabled("SetupNextFile"));
    EXPECT_TRUE(enabled("FileMakeWaterfallFromMultipleFiles"));
    EXPECT_TRUE(enabled("FileQuit"));
    EXPECT_TRUE(enabled("FileSelectDemodFileDirectory"));
    EXPECT_FALSE(enabled("FileLoadDemodMultipleFilesSetup"));
    EXPECT_FALSE(enabled("SetupChainFiles"));
    QMetaObject::invokeMethod(file, "aboutToHide");
    EXPECT_TRUE(enabled("FileLoadDemodMultipleFilesSetup"));
    EXPECT_TRUE(enabled("SetupChainFiles"));
}
