#pragma once
// A main window for the preferences tests: keeps the values by control name
// and logs every assignment in order.
#include <map>
#include <string>
#include <vector>

#include "prefs/prefswindow.h"

class FakePrefsWindow : public PrefsWindow {
public:
    std::vector<std::string> log;
    std::map<std::string, int64_t> numbers;
    std::map<std::string, QString> texts;
    FolderRef base, demod;
    std::vector<FolderRef> open, toOpen;
    int64_t color = 0;
    int initCalls = 0;

    int64_t sliderValue(const char* c) const override { return numbers.count(c) ? numbers.at(c) : 0; }
    void setSliderValue(const char* c, int64_t v) override { numbers[c] = v; note(c, std::to_string(v)); }
    bool checkBoxValue(const char* c) const override { return sliderValue(c) != 0; }
    void setCheckBoxValue(const char* c, bool v) override { numbers[c] = v; note(c, v ? "on" : "off"); }
    int64_t listIndex(const char* c) const override { return sliderValue(c); }
    void setListIndex(const char* c, int64_t i) override { setSliderValue(c, i); }
    QString text(const char* c) const override { return texts.count(c) ? texts.at(c) : QString(); }
    void setText(const char* c, const QString& t) override { texts[c] = t; note(c, "\"" + t.toStdString() + "\""); }
    FolderRef baseDirectory() const override { return base; }
    void setBaseDirectory(const FolderRef& f) override { base = f; note("baseDirectory", f ? f->native() : "none"); }
    std::vector<FolderRef> openDirectories() const override { return open; }
    void appendDirectoryToOpen(const FolderRef& f) override { toOpen.push_back(f); note("directoriesToOpen+", f ? f->native() : "none"); }
    FolderRef demodDirectory() const override { return demod; }
    void setDemodDirectory(const FolderRef& f) override { demod = f; note("demodDirectory", f ? f->native() : "none"); }
    int64_t colorMode() const override { return color; }
    void setColorMode(int64_t m) override { color = m; note("colorMode", std::to_string(m)); }
    void init() override { ++initCalls; log.push_back("init"); }

private:
    void note(const std::string& what, const std::string& value) { log.push_back(what + "=" + value); }
};
