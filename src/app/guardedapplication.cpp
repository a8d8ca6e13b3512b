#include "app/guardedapplication.h"

#include "platform/sys/boundary.h"

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    boundary::guarded("event handling", [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
