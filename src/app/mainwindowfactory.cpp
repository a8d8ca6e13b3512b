#include "app/mainwindowfactory.h"

#include "app/app.h"
#include "mainwindow/mainwindow.h"
#include "platform/sys/boundary.h"

namespace {

// The frame of the main window without its controls: the menu bar and the
// window's own properties (1200 x 902, no close button).
class MainWindowFrame : public KWindow {
protected:
    void Layout() override
    {
        installSharedMenuBar();
        applyWindowProperties(MainWindow::windowPropertyList());
    }
    bool closingQuitsApplication() const override { return true; }
};

void quitWhenClosed(KWindow* window)
{
    // Queued: the quit closes this window too, which it cannot do from
    // inside the close that asked for the quit.
    if (App* app = App::instance())
        QObject::connect(window, &KWindow::quitRequested, app, &App::requestQuit,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

}

QWidget* makeMainWindow()
{
    KWindow* window = nullptr;
    // A main window whose build fails is reported, and its frame stands in,
    // so the run never goes on without a window and the menus (Quit
    // included) stay within reach.
    if (!boundary::guarded("building the main window", [&] { window = MainWindow::instance(); })) {
        auto* frame = new MainWindowFrame;
        frame->build();
        window = frame;
    }
    quitWhenClosed(window);
    return window;
}
