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
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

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

    // ---- window state kept in the preferences file ----
    // The recording folder the list shows; none when the window is created.
    std::optional<std::filesystem::path> baseDirectory;
    // Folders whose rows are expanded in the recording list.
    std::vector<std::optional<std::filesystem::path>> openDirectories;
    // Folders init expands again; an entry may be none (skipped).
    std::vector<std::optional<std::filesystem::path>> directoriesToOpen;
    // Where demodulated output goes; used only when it exists and is a folder.
    std::optional<std::filesystem::path> demodDirectory;
    // Waterfall colour mode: below 1 grey, 1 or more colour.
    int64_t colorMode = 0;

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
