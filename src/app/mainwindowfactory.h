#pragma once
// Makes the program's one main window, shown, as App's main-window factory.
class QWidget;

QWidget* makeMainWindow();
