#pragma once
// What the preferences reader and writer use of the main window: its
// controls by name, the folders and colour mode it keeps, and its init.
// Every setter goes through the control's normal change notification, so the
// control's change handler runs as if the user had made the change.
#include <QString>
#include <cstdint>
#include <vector>

#include "prefs/format/prefsdata.h"

class PrefsWindow {
public:
    virtual ~PrefsWindow() = default;

    virtual int64_t sliderValue(const char* control) const = 0;
    virtual void setSliderValue(const char* control, int64_t v) = 0;
    virtual bool checkBoxValue(const char* control) const = 0;
    virtual void setCheckBoxValue(const char* control, bool v) = 0;
    virtual int64_t listIndex(const char* control) const = 0;
    virtual void setListIndex(const char* control, int64_t index) = 0;
    virtual QString text(const char* control) const = 0;
    virtual void setText(const char* control, const QString& text) = 0;

    virtual FolderRef baseDirectory() const = 0;
    virtual void setBaseDirectory(const FolderRef& folder) = 0;
    // The folders expanded in the recording list (written), and those init
    // expands again (read; an entry may be none).
    virtual std::vector<FolderRef> openDirectories() const = 0;
    virtual void appendDirectoryToOpen(const FolderRef& folder) = 0;
    virtual FolderRef demodDirectory() const = 0;
    virtual void setDemodDirectory(const FolderRef& folder) = 0;
    virtual int64_t colorMode() const = 0;
    // Sets the colour mode and applies it (SetColorWaterfallMenuItem).
    virtual void setColorMode(int64_t mode) = 0;

    // Lists the recording folder and finishes the restoring.
    virtual void init() = 0;
};
