#pragma once
// Turns SIGTERM, SIGINT and SIGHUP (the session ending, a kill, Ctrl+C in a
// terminal) into the application's quit request, run on the GUI thread, so
// settings are written as with the Quit command.
#include <QObject>
#include <functional>

class QSocketNotifier;

class QuitSignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit QuitSignalWatcher(std::function<void()> onQuit, QObject* parent = nullptr);
    ~QuitSignalWatcher() override;

private:
    std::function<void()> onQuit_;
    QSocketNotifier* notifier_ = nullptr;
};
