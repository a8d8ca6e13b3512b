#include "mainwindow/wheelpolarity.h"

#include "app/app.h"

bool wheelInverted()
{
    const App* app = App::instance();
    return app && app->prefsInvertScrollWheelPolarity;
}
