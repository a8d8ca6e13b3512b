#include "app/app.h"
#include "batch/windowdemodfiles.h"

#include "app/aboutbox.h"
#include "app/demoddirectorymenuitemclass.h"
#include "app/helpcommand.h"
#include "menus/mainmenubar.h"
#include "platform/gui/kwindow.h"
#include "prefs/demoddirectorymenumodel.h"
#include "platform/io/standardfolders.h"
#include "platform/services/dialogs.h"
#include "platform/sys/systemlog.h"
#include "platform/services/urlopener.h"
#include "platform/sys/boundary.h"
#include "platform/sys/sleepinhibitor.h"
#include "prefs/appprefs.h"
#include "prefs/mainwindowprefs.h"
#include "prefs/removetmpfromfile.h"
#include "mainwindow/mainwindow.h"
#include "platform/gui/singlewindow.h"
#include "settings/windowpreferences.h"
#include "multiwaterfall/multifilewaterfallwindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <iterator>

namespace {

App* gApp = nullptr;

struct AppMenuHandler {
    const char* itemName;
    bool (App::*handler)();
};

// Registered in this order at start-up; no window binds these names, so
// they reach App whichever window is in front.
const AppMenuHandler kAppMenuHandlers[] = {
    {"SetupAboutOstrel", &App::_SetupAboutOstrel_Action},
    {"EditPreferences", &App::_EditPreferences_Action},
    {"SetupHelp", &App::_SetupHelp_Action},
    {"EditDemodulateMultipleFiles", &App::_EditDemodulateMultipleFiles_Action},
    {"FileMakeWaterfallFromMultipleFiles", &App::_FileMakeWaterfallFromMultipleFiles_Action},
};

// A document window's close handler learns that the application quits.
void closeForQuit(QWidget* window)
{
    if (auto* documentWindow = qobject_cast<KWindow*>(window))
        documentWindow->closeForQuit();
    else
        window->close();
}

bool isToolWindow(const QWidget* widget, const QWidget* mainWindow)
{
    return widget != mainWindow && widget->isWindow() && widget->isVisible() && !qobject_cast<const QMenu*>(widget)
        && widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip;
}

}

const QString App::kShortVersion = QStringLiteral("2.2.1b3");
const QString App::kLongVersion = QStringLiteral("Kavlor 2.2.1b3");

App::App()
    : App(Services{})
{
}

App::App(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
    , docs_(services_.resourcesFolder.isEmpty() ? standardfolders::resources() : services_.resourcesFolder)
{
}

App::~App()
{
    if (gApp != this)
        return;
    gApp = nullptr;
    MenuDispatcher& dispatcher = MainMenuBar::instance()->dispatcher();
    if (dispatcher.applicationHost() == this)
        dispatcher.setApplicationHost(nullptr);
}

App* App::instance()
{
    return gApp;
}

void App::startUp()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kavlor"));
    QCoreApplication::setApplicationVersion(kShortVersion);
    MainMenuBar* bar = MainMenuBar::instance();
    // Every document window shows the shared menus in a bar of its own.
    KWindow::menuBarProvider() = [] {
        auto* windowBar = new QMenuBar;
        MainMenuBar::instance()->installOn(windowBar);
        return windowBar;
    };
    gApp = this;
    bar->dispatcher().setApplicationHost(this);
    bar->dispatcher().setQuitHandler([] {
        if (App* app = App::instance())
            app->requestQuit();
    });
    // Whatever else ends the event loop still runs the quit steps.
    if (QCoreApplication* qapp = QCoreApplication::instance())
        connect(qapp, &QCoreApplication::aboutToQuit, this, &App::requestQuit);
    for (const AppMenuHandler& h : kAppMenuHandlers)
        _AddMenuHandler(QString::fromLatin1(h.itemName), [this, run = h.handler] { return (this->*run)(); });
}

void App::Event_Open()
{
    SleepDisableHandle = services_.makeSleepInhibitor ? services_.makeSleepInhibitor() : makeSystemSleepInhibitor();
    SleepDisableHandle->begin(QStringLiteral("Sync running"));
    ReadPrefs();
    WritePrefs();
    SetDemodDirectoryMenuItems();
    textType = FileType{QStringLiteral("Text File (*.txt)"), QStringLiteral("TEXT"), QStringLiteral("txt")};
    csvType = FileType{QStringLiteral("CSV File (*.csv)"), QStringLiteral("TEXT"), QStringLiteral("csv")};
    wavType = FileType{QStringLiteral("WAV File (*.wav)"), QStringLiteral("WAVE"), QStringLiteral("wav")};
}

bool App::Event_CancelClose()
{
    WritePrefs();
    return false;
}

bool App::_SetupAboutOstrel_Action()
{
    aboutbox::show(kShortVersion, dialogs(), urlOpener());
    return true;
}

bool App::_EditPreferences_Action()
{
    WindowPreferences* settings = SingleWindow<WindowPreferences>::get();
    settings->show();
    settings->raise();
    settings->activateWindow();
    return true;
}

bool App::_SetupHelp_Action()
{
    const QString temp = services_.temporaryFolder.isEmpty() ? standardfolders::temporary() : services_.temporaryFolder;
    HelpCommand{temp, docs_, dialogs(), urlOpener()}.run();
    return true;
}

bool App::_EditDemodulateMultipleFiles_Action()
{
    // The one batch window, made (and opened on the main window's folder and
    // settings) on first use; later only brought to the front.
    try {
        WindowDemodFiles* w = WindowDemodFiles::instance();
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        w->raise();
        w->activateWindow();
    } catch (const std::exception& e) {
        systemlog::write(std::string("Demodulate Multiple Files: the window could not be made: ") + e.what());
    }
    return true;
}

bool App::_FileMakeWaterfallFromMultipleFiles_Action()
{
    MultiFileWaterfallWindow* window = MultiFileWaterfallWindow::instance();
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

void App::WriteDebugMessage(const QString& message)
{
    (void)message;
}

void App::ReadPrefs()
{
    AppPrefs::read(*this, AppPrefs::defaultStore(), MainWindowPrefs::of);
}

void App::WritePrefs()
{
    AppPrefs::write(*this, AppPrefs::defaultStore(), MainWindowPrefs::of);
}

void App::SetDemodDirectoryMenuItems()
{
    QAction* holder = FileSelectDemodFileDirectory();
    QMenu* submenu = holder ? holder->menu() : nullptr;
    if (!submenu)
        throw std::runtime_error("menu item FileSelectDemodFileDirectory is missing");
    while (!submenu->actions().isEmpty()) {
        QAction* first = submenu->actions().constFirst();
        submenu->removeAction(first);
        first->deleteLater();
    }
    for (const QString& path : DemodDirectoryMenuModel::entriesFor(saveDemodDirectories))
        submenu->addAction(new DemodDirectoryMenuItemClass(path, submenu));
}

void App::SetDemodDirectoryFromPath(const QString& path)
{
    const FolderRef folder = DemodDirectoryMenuModel::directoryFromPath(path);
    if (!folder || !w)
        return;
    w->demodDirectory = folder;
}

bool App::RemoveTmpFromFile(const std::filesystem::path& file)
{
    return removeTmpFromFile(file);
}

QByteArray App::KavlorDocs()
{
    return docs_.content();
}

MainWindow* App::createMainWindow()
{
    if (!mainWindowFactory_)
        return nullptr;
    QWidget* widget = mainWindowFactory_();
    mainWindowWidget_ = widget;
    w = mainWindowOf(widget);
    return w;
}

void App::requestQuit()
{
    if (quitting_)
        return;
    quitting_ = true;
    boundary::guarded("closing the tool windows at quit", [this] { closeToolWindows(); });
    boundary::guarded("writing the preferences at quit", [this] { Event_CancelClose(); });
    boundary::guarded("closing the main window at quit", [this] {
        if (mainWindowWidget_)
            closeForQuit(mainWindowWidget_);
    });
    stopThreads();
    QCoreApplication::quit();
}

void App::closeToolWindows()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (isToolWindow(widget, mainWindowWidget_))
            closeForQuit(widget);
}

int App::addThreadStopper(std::function<void()> stopAndJoin)
{
    const int key = nextStopperKey_++;
    threadStoppers_[key] = std::move(stopAndJoin);
    return key;
}

void App::removeThreadStopper(int key)
{
    threadStoppers_.erase(key);
}

void App::stopThreads()
{
    // Newest first: a thread started later may depend on one started earlier.
    auto stoppers = std::move(threadStoppers_);
    threadStoppers_.clear();
    for (auto it = stoppers.rbegin(); it != stoppers.rend(); ++it)
        boundary::guarded("stopping a thread at quit", it->second);
}

void App::_AddMenuHandler(const QString& itemName, std::function<bool()> handler)
{
    menuHandlers_.insert(itemName, std::move(handler));
}

bool App::handleMenuItem(const QString& itemName)
{
    const auto it = menuHandlers_.constFind(itemName);
    return it != menuHandlers_.constEnd() && (*it)();
}

bool App::hasMenuHandler(const QString& itemName) const
{
    return menuHandlers_.contains(itemName);
}

Dialogs& App::dialogs() const
{
    return services_.dialogs ? *services_.dialogs : Dialogs::current();
}

UrlOpener& App::urlOpener() const
{
    return services_.urlOpener ? *services_.urlOpener : UrlOpener::current();
}
