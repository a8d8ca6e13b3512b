#include "app/app.h"
#include "mainwindow/mainwindow.h"

MainWindow* mainWindowOf(QWidget* widget)
{
    return dynamic_cast<MainWindow*>(widget);
}
