#include "app/demoddirectorymenuitemclass.h"

#include "app/app.h"
#include "prefs/demoddirectorymenumodel.h"

DemodDirectoryMenuItemClass::DemodDirectoryMenuItemClass(const QString& path, QObject* parent)
    : QAction(DemodDirectoryMenuModel::captionFor(path), parent)
    , path_(path)
{
    connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

bool DemodDirectoryMenuItemClass::Event_Action()
{
    if (App* app = App::instance())
        app->SetDemodDirectoryFromPath(path_);
    return false;
}
