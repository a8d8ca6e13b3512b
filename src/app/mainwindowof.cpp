#include "app/app.h"

MainWindow* mainWindowOf(QWidget* widget)
{
    // TODO: dynamic_cast<MainWindow*>(widget) once the main window class
    // exists; until then App::w stays nullptr.
    (void)widget;
    return nullptr;
}
