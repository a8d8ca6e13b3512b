#include "platform/services/dialogs.h"

#include "platform/services/qtdialogs.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

namespace {
std::atomic<Dialogs*> gInstalled{nullptr};
}

void Dialogs::message(const QString& text)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // Resolved on the GUI thread, so the dialogs installed then are used.
        QMetaObject::invokeMethod(app, [text] { Dialogs::current().showMessage(text); }, Qt::QueuedConnection);
        return;
    }
    showMessage(text);
}

Dialogs& Dialogs::current()
{
    static QtDialogs qtDialogs;
    Dialogs* installed = gInstalled.load();
    return installed ? *installed : qtDialogs;
}

Dialogs* Dialogs::install(Dialogs* dialogs)
{
    return gInstalled.exchange(dialogs);
}
