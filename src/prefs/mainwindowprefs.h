#pragma once
// The real main window as the preferences reader and writer see it: its
// controls reached by name, its folders and colour mode.
#include <memory>

#include "prefs/prefswindow.h"

class App;
class MainWindow;

class MainWindowPrefs : public PrefsWindow {
public:
    MainWindowPrefs(App& app, MainWindow& window) : app_(app), w_(window) {}

    // App's main window, or null while there is none.
    static std::shared_ptr<PrefsWindow> of(App& app);

    int64_t sliderValue(const char* control) const override;
    void setSliderValue(const char* control, int64_t v) override;
    bool checkBoxValue(const char* control) const override;
    void setCheckBoxValue(const char* control, bool v) override;
    int64_t listIndex(const char* control) const override;
    void setListIndex(const char* control, int64_t index) override;
    QString text(const char* control) const override;
    void setText(const char* control, const QString& text) override;

    FolderRef baseDirectory() const override;
    void setBaseDirectory(const FolderRef& folder) override;
    std::vector<FolderRef> openDirectories() const override;
    void appendDirectoryToOpen(const FolderRef& folder) override;
    FolderRef demodDirectory() const override;
    void setDemodDirectory(const FolderRef& folder) override;
    int64_t colorMode() const override;
    void setColorMode(int64_t mode) override;
    void init() override;

private:
    App& app_;
    MainWindow& w_;
};
