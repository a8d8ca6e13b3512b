#pragma once
// Base of the document windows: a QMainWindow whose central widget is the
// form's content area, built from a form description by build() (FormHost):
// Layout installs the menu bar (installSharedMenuBar) and applies the
// window's own list (applyWindowProperties); CreateControls runs the creation
// groups (createGroup); AddMenuHandlers registers menu handlers
// (addMenuHandler). The window shows itself after Open when its list says
// Visible.
//
// Window events: Event_Open, Event_CancelClose(appQuitting) -> true keeps the
// window open, Event_Moved and Event_Resized (from the first Open on).
// Geometry is that of the content area, in global coordinates.
#include "platform/gui/formhost.h"
#include "platform/gui/menuhandlerhost.h"

#include <QAction>
#include <QMainWindow>

#include <functional>
#include <map>
#include <string>

class QMenuBar;

class KWindow : public QMainWindow, public FormHost, public MenuHandlerHost {
    Q_OBJECT
public:
    explicit KWindow(QWidget* parent = nullptr);
    ~KWindow() override;

    bool isClosed() const { return closed_; }

    // Where document windows get the shared menu bar: a new bar showing the
    // shared menus, which the window then owns. Set by the menu layer; while
    // unset, windows show no menu bar. A provider returning null makes
    // Layout fail.
    static std::function<QMenuBar*()>& menuBarProvider();

    // Menu handlers by item name (the menu dispatcher offers items here).
    void addMenuHandler(const QString& itemName, std::function<bool()> handler);
    bool handleMenuItem(const QString& itemName) override;
    bool hasMenuHandler(const QString& itemName) const override;

    // Content-area geometry in global coordinates.
    int64_t contentLeft() const;
    int64_t contentTop() const;
    int64_t contentWidth() const;
    int64_t contentHeight() const;
    void setContentRect(int64_t left, int64_t top, int64_t width, int64_t height);
    void setContentSize(int64_t width, int64_t height);

    // The item of this window's menu bar called `name`, found at any depth.
    // No bar or no such item raises NilObjectException; an item whose role
    // is not `role` (the quit and About items have their own) raises
    // IllegalCastException.
    QAction& namedMenuItem(const char* name, QAction::MenuRole role) const;

    // Closes the window as part of quitting: Event_CancelClose(true) runs,
    // and can still keep it open. Returns whether the window closed.
    bool closeForQuit();

signals:
    // The user asked to close a window that quits the application when
    // closed (the main window); the application runs its quit steps.
    void quitRequested();

protected:
    virtual bool Event_CancelClose(bool appQuitting);
    virtual void Event_Moved() {}
    virtual void Event_Resized() {}

    // Whether closing this window means quitting the application.
    virtual bool closingQuitsApplication() const { return false; }

    // Layout steps.
    void installSharedMenuBar();
    void applyWindowProperties(const std::string& list);
    void formOpened() override;

    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int menuBarHeight() const;

    std::map<QString, std::function<bool()>> menuHandlers_;
    bool closed_ = false;
    bool quitting_ = false;
    bool visibleByDesign_ = true;
    bool fullScreen_ = false;
};
