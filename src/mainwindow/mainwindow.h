#pragma once
// The main window: the recording list, the waterfall and everything around
// it. Built once per run from its form description: the shared menu bar and
// the window's own list (1200 x 902 content, no close button), then three
// creation groups of controls (form/mainwindowform.h), then the menu handlers.
// Closing it by the window manager asks the application to quit.
//
// Event handlers of the controls are member functions listed in
// handlerTable() (mainwindowhandlers.cpp) by the name the control table
// binds them under, e.g. {"Timer1_Action", &MainWindow::Timer1_Action}.
#include "platform/gui/kwindow.h"

#include <string>

class MainWindow : public KWindow {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // The one main window, made and built on first use; a failure while it
    // is built passes to the caller and leaves no instance.
    static MainWindow* instance();
    // The main window if it exists, else null.
    static MainWindow* existing();

    // The window's own design-time property list.
    static std::string windowPropertyList();
    static const HandlerTable<MainWindow>& handlerTable();

protected:
    void Layout() override;
    void CreateControls() override;
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void AddMenuHandlers() override;

    void Event_Open() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_Moved() override;
    void Event_Resized() override;

    bool closingQuitsApplication() const override { return true; }
};
