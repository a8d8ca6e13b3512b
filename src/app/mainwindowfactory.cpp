#include "app/mainwindowfactory.h"

#include "app/app.h"
#include "menus/mainmenubar.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

namespace {

// TODO: the real MainWindow replaces this stand-in once it exists: an empty
// frame of the design size with the menu bar, whose close quits.
class StandInMainWindow : public QMainWindow {
protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        App* app = App::instance();
        if (app && !app->isQuitting())
            QTimer::singleShot(0, app, [app] { app->requestQuit(); });
    }
};

}

QWidget* makeMainWindow()
{
    auto* window = new StandInMainWindow;
    window->setWindowTitle(QStringLiteral("Untitled"));
    MainMenuBar::instance()->installOn(window->menuBar());
    window->resize(1200, 902);
    window->show();
    return window;
}
