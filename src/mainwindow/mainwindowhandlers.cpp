#include "mainwindow/mainwindow.h"

// Handler name (as the control table binds it) -> member function.
const HandlerTable<MainWindow>& MainWindow::handlerTable()
{
    static const HandlerTable<MainWindow> table{};
    return table;
}
