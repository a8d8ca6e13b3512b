// Kavlor: start-up before the event loop, the Open event as the loop's first
// work, and the loop until the quit request ends it.
#include "app/app.h"
#include "app/guardedapplication.h"
#include "app/mainwindowfactory.h"
#include "app/quitsignalwatcher.h"
#include "app/recordingmessages.h"
#include "platform/sys/boundary.h"
#include "platform/sys/openfilelimit.h"

#include <QTimer>

int main(int argc, char** argv)
{
    raiseOpenFileLimit();
    GuardedApplication qapp(argc, argv);
    // The main window has no close button; only the quit request ends the run.
    QApplication::setQuitOnLastWindowClosed(false);

    App app;
    app.setMainWindowFactory(makeMainWindow);
    app.startUp();
    installRecordingMessageSink();
    QuitSignalWatcher quitOnSignal([&app] { app.requestQuit(); });

    // An error out of a step of the Open event ends the Open event there;
    // the program goes on to its event loop.
    QTimer::singleShot(0, &app, [&app] { boundary::guarded("the Open event", [&app] { app.Event_Open(); }); });
    return qapp.exec();
}
