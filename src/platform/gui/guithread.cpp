#include "platform/gui/guithread.h"

#include "platform/gui/guierrors.h"

#include <QCoreApplication>
#include <QThread>

void requireGuiThread(const std::string& operation)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        throw ThreadAccessingUIException(operation + " may only be called on the GUI thread");
}
