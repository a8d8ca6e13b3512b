#include "app/app.h"
#include "app/mainwindowfactory.h"
#include "mainwindow/mainwindow.h"
#include "menus/mainmenubar.h"
#include "platform/sys/sleepinhibitor.h"
#include "support/fakedialogs.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class NoSleepLock : public SleepInhibitor {
public:
    void begin(const QString&) override {}
};

}

// The program's own start: the main window of the design size with the
// File, Edit and Setup menus; the quit item ends the event loop with 0.
TEST(StartUp, ShowsTheMainWindowWithItsMenusAndQuitsCleanly)
{
    QTemporaryDir temp;
    // The preferences file of this run goes to a folder of its own.
    struct ConfigHome {
        QByteArray old = qgetenv("XDG_CONFIG_HOME");
        ~ConfigHome() { old.isEmpty() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", old); }
    } restoreConfigHome;
    qputenv("XDG_CONFIG_HOME", temp.filePath("config").toUtf8());
    App::Services s;
    s.makeSleepInhibitor = [] { return std::make_unique<NoSleepLock>(); };
    s.temporaryFolder = temp.path();
    App app(s);
    app.setMainWindowFactory(makeMainWindow);
    app.startUp();
    app.Event_Open();

    auto* window = qobject_cast<KWindow*>(app.mainWindowWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_NE(app.w, nullptr);  // the real main window, not its stand-in frame
    EXPECT_EQ(app.w, dynamic_cast<MainWindow*>(window));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->contentWidth(), 1200);
    EXPECT_EQ(window->contentHeight(), 902);
    const auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (const QAction* menu : bar->actions())
        titles.append(menu->text());
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "Setup"}));

    // Closed by the window manager (it has no close button of its own).
    QTimer::singleShot(0, window, [window] { window->close(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(app.isQuitting());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->isClosed());
}
