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
    QObject::connect(window, &KWindow::quitRequested, window, [] {
        if (App* app = App::instance())
            app->requestQuit();
    }, Qt::UniqueConnection);
}

}

QWidget* makeMainWindow()
{
    KWindow* window = nullptr;
    // TODO: drop the frame once every control of the main window builds: a
    // window whose build fails would otherwise leave a run with no window
    // at all, and the menus (Quit included) out of reach.
    if (!boundary::guarded("building the main window", [&] { window = MainWindow::instance(); })) {
        auto* frame = new MainWindowFrame;
        frame->build();
        window = frame;
    }
    quitWhenClosed(window);
    return window;
}
