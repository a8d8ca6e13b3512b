#pragma once
// Where a chosen menu item goes. In this order:
//   1. the quit item quits (through the quit handler App installs);
//   2. the active window, when it is a MenuHandlerHost with a handler for
//      the item's name that handles it;
//   3. the application's handler for the name;
//   4. the standard editing items act on the focused text field;
//   5. otherwise nothing happens.
// The entries of a run-time submenu are connected to their own actions and
// never come here.
#include <QString>
#include <functional>

class MenuHandlerHost;
class QWidget;

class MenuDispatcher {
public:
    enum class Route { Quit, Window, Application, TextField, Nothing };

    MenuDispatcher();

    // The application object's handlers (App); nullptr: none.
    void setApplicationHost(MenuHandlerHost* host) { appHost_ = host; }
    MenuHandlerHost* applicationHost() const { return appHost_; }

    // What the quit item does; by default QCoreApplication::quit.
    void setQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }

    // The window the user works in; by default QApplication::activeWindow.
    // Tests set it, since an offscreen or window-manager-less display may
    // not activate windows.
    void setActiveWindowSource(std::function<QWidget*()> source) { activeWindow_ = std::move(source); }

    // Dispatches the item of that name to the active window, then App, ...
    // An exception out of a handler is reported and stops there.
    Route dispatch(const QString& itemName);
    Route dispatch(const QString& itemName, QWidget* activeWindow);

    // Whether some host would take the item now (for enabling it).
    bool wouldHandle(const QString& itemName) const;

private:
    Route route(const QString& itemName, QWidget* activeWindow);

    MenuHandlerHost* appHost_ = nullptr;
    std::function<void()> quit_;
    std::function<QWidget*()> activeWindow_;
};
