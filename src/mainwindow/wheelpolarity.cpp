#include "mainwindow/wheelpolarity.h"

#include "app/app.h"

bool wheelInverted()
{
    const App* app = App::instance();
    return app && app->prefsInvertScrollWheelPolarity;
}

int64_t signedWheelStep(int64_t delta)
{
    return wheelInverted() ? -delta : delta;
}

int64_t lowEdgeWheelStep(int64_t deltaY, bool option, bool command)
{
    int64_t step = deltaY;
    if (option)
        step *= 5;
    if (command)
        step *= 10;
    return signedWheelStep(step);
}
