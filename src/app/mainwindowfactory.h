#pragma once
// Makes the program's one main window (built, its Open event run, shown),
// as App's main-window factory. A window-manager close of it asks the
// running App to quit.
class QWidget;

QWidget* makeMainWindow();
