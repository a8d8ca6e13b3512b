#pragma once
// The program's QApplication: an exception that a handler lets through to
// Qt's event delivery is reported (stderr and the system log) and the event
// counts as not handled; the event loop goes on. Without this, one missing
// libsolkat entry would end the program.
#include <QApplication>

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
