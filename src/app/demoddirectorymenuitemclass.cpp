#include "app/demoddirectorymenuitemclass.h"

#include "app/app.h"

DemodDirectoryMenuItemClass::DemodDirectoryMenuItemClass(const QString& path, QObject* parent)
    : QAction(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")), parent)
    , path_(path)
{
    connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

bool DemodDirectoryMenuItemClass::Event_Action()
{
    // TODO: App::SetDemodDirectoryFromPath(path_) once the main window holds
    // its demod directory; until then choosing an entry changes nothing.
    return false;
}
