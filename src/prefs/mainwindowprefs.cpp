#include "prefs/mainwindowprefs.h"

#include "app/app.h"
#include "mainwindow/mainwindow.h"
#include "prefs/format/prefsrules.h"
#include "platform/gui/xcheckbox.h"
#include "platform/gui/xpopupmenu.h"
#include "platform/gui/xslider.h"
#include "platform/gui/xtextfield.h"

std::shared_ptr<PrefsWindow> MainWindowPrefs::of(App& app)
{
    if (!app.w)
        return nullptr;
    return std::make_shared<MainWindowPrefs>(app, *app.w);
}

// A control the form does not hold reads as 0 and takes nothing.

int64_t MainWindowPrefs::sliderValue(const char* control) const
{
    const XSlider* s = w_.control<XSlider>(control);
    return s ? s->value64() : 0;
}

void MainWindowPrefs::setSliderValue(const char* control, int64_t v)
{
    if (XSlider* s = w_.control<XSlider>(control))
        s->setValue64(v);
}

bool MainWindowPrefs::checkBoxValue(const char* control) const
{
    const XCheckBox* c = w_.control<XCheckBox>(control);
    return c && c->value();
}

void MainWindowPrefs::setCheckBoxValue(const char* control, bool v)
{
    if (XCheckBox* c = w_.control<XCheckBox>(control))
        c->setValue(v);
}

int64_t MainWindowPrefs::listIndex(const char* control) const
{
    const XPopupMenu* p = w_.control<XPopupMenu>(control);
    return p ? p->listIndex() : -1;
}

void MainWindowPrefs::setListIndex(const char* control, int64_t index)
{
    if (XPopupMenu* p = w_.control<XPopupMenu>(control))
        p->setListIndex(index);
}

QString MainWindowPrefs::text(const char* control) const
{
    const XTextField* t = w_.control<XTextField>(control);
    return t ? t->text() : QString();
}

void MainWindowPrefs::setText(const char* control, const QString& text)
{
    if (XTextField* t = w_.control<XTextField>(control))
        t->setText(text);
}

FolderRef MainWindowPrefs::baseDirectory() const
{
    return w_.baseDirectory;
}

void MainWindowPrefs::setBaseDirectory(const FolderRef& folder)
{
    w_.baseDirectory = folder;
}

std::vector<FolderRef> MainWindowPrefs::openDirectories() const
{
    return w_.openDirectories;
}

void MainWindowPrefs::appendDirectoryToOpen(const FolderRef& folder)
{
    w_.directoriesToOpen.push_back(folder);
}

FolderRef MainWindowPrefs::demodDirectory() const
{
    return w_.demodDirectory;
}

void MainWindowPrefs::setDemodDirectory(const FolderRef& folder)
{
    w_.demodDirectory = folder;
}

int64_t MainWindowPrefs::colorMode() const
{
    return w_.colorMode;
}

void MainWindowPrefs::setColorMode(int64_t mode)
{
    w_.colorMode = mode;
    w_.SetColorWaterfallMenuItem();
}

// The window's init lists the recording folder and expands the saved open
// folders; the volume is set from this application's value as well.
void MainWindowPrefs::init()
{
    w_.init();
    setSliderValue("OutputVolumeSlider", PrefsRules::truncatedToInt32(app_.prefsVolume));
}
