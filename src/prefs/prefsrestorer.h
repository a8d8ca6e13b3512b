#pragma once
// Moves the main window's part of the preferences between PrefsData and the
// window: its folders, colour mode and control values (fields 14 to 29, 33
// and 40 to 42 of "Kavlor-Prefs").
#include "prefs/format/prefsdata.h"
#include "prefs/prefswindow.h"

class PrefsRestorer {
public:
    // Puts the values into the window in file order; each control assignment
    // runs the control's change handler. A folder that is none leaves the
    // window's folder as it is; every expanded folder, none included, is
    // handed on for init to re-open. Does not call init.
    static void restoreWindow(const PrefsData& d, PrefsWindow& w);

    // Reads the window's values back for the writer: the numbers in the
    // text fields as the main window reads them, the default seconds
    // truncated toward zero.
    static void collectWindow(const PrefsWindow& w, PrefsData& d);
};
