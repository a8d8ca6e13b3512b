#pragma once
// The preferences reader and writer of the application object: which of
// App's settings go where in "Kavlor-Prefs", and the order of everything
// around the creation of the main window.
#include <functional>
#include <memory>

#include "prefs/format/prefsdata.h"
#include "prefs/prefsstore.h"
#include "prefs/prefswindow.h"

class App;

class AppPrefs {
public:
    // How the reader and writer reach the main window's values; null when
    // there is no main window.
    using WindowAccess = std::function<std::shared_ptr<PrefsWindow>(App&)>;

    // The working folder's file first, else the Preferences folder's; always
    // written to the Preferences folder.
    static PrefsStore defaultStore();

    // Reads the file (or takes the first-start defaults), creates the main
    // window in between, restores it and calls its init.
    static void read(App& app, const PrefsStore& store, const WindowAccess& window);

    // Writes the whole file from App and the main window. Without a main
    // window nothing is written: the file on disk, with the window's saved
    // values, is worth more than defaults.
    static bool write(App& app, const PrefsStore& store, const WindowAccess& window);

    // App's own fields, split where the main window is created.
    static void takeBeforeWindow(App& app, const PrefsData& d);
    static void takeAfterWindow(App& app, const PrefsData& d);
    static void collect(const App& app, PrefsData& d);
};
