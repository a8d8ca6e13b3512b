#pragma once
// The Settings window ("Settings"): General, Data Offsets and Demod
// Directories on one tab panel. It exists at most once; the "Settings..."
// command reaches it through SingleWindow<WindowPreferences>::get(), and a
// closed window is deleted, so the next command builds a fresh one.
//
// Open loads the controls from the settings in force; every close (by the
// user or at quit) stores them back, in memory: the forced format, the data
// offsets, the bandwidth percentage and the UTC offset into the recording
// layer and App together (storeRecordingPrefs), the CW tone and the two check
// boxes into App. The directory list changes App.saveDemodDirectories at once.
// A value out of range is refused and the former one stays. A value stored
// otherwise than typed (a bandwidth bounded to 0-100, a fraction dropped from
// a whole-number field, a text that is not a number read as 0) is kept as
// stored. A close by the user names both kinds in one message, a quit shows
// none.
#include "platform/gui/handlertable.h"
#include "platform/gui/kwindow.h"
#include "platform/gui/xcheckbox.h"
#include "platform/gui/xlabel.h"
#include "platform/gui/xlistbox.h"
#include "platform/gui/xpopupmenu.h"
#include "platform/gui/xtabpanel.h"
#include "platform/gui/xtextfield.h"

#include <string>

class App;
class QAction;
class QMenu;

class WindowPreferences : public KWindow {
    Q_OBJECT
public:
    WindowPreferences();

    static std::string windowPropertyList();
    static const HandlerTable<WindowPreferences>& handlerTable();

    // ---- control accessors: looked up by name at every call
    // (NilObjectException when missing, IllegalCastException when of another kind)
    XTabPanel& TabPanel1() const;
    XLabel& Label1() const;
    XTextField& TextField1(int64_t index) const;
    XLabel& Label2() const;
    XLabel& Label3() const;
    XLabel& Label4() const;
    XLabel& Label5() const;
    XLabel& Label6() const;
    XLabel& Label7() const;
    XLabel& Label8() const;
    XLabel& Label9() const;
    XLabel& Label10() const;
    XCheckBox& CheckBoxUpdateWhileLoading() const;
    XLabel& Label11() const;
    XTextField& TextFieldCwToneHz() const;
    XLabel& Label12() const;
    XListBox& Listbox1() const;
    XPopupMenu& PopupMenuFileType() const;
    XLabel& Label13() const;
    XCheckBox& CheckBoxFileStartTimeInList() const;
    XLabel& Label14() const;
    XTextField& TextFieldBandwidthPercent() const;
    XLabel& Label15() const;
    XLabel& Label16() const;
    XLabel& Label17() const;
    XLabel& Label18() const;
    XLabel& Label19() const;
    XTextField& TextFieldUtcOffset() const;
    XLabel& Label20() const;

    // ---- the directory list (windowpreferences_directories.cpp)
    bool Listbox1_ContextualMenuAction(XListBox& list, QAction* item);
    bool Listbox1_ConstructContextualMenu(XListBox& list, QMenu& base, int64_t x, int64_t y);
    void Listbox1_Open(XListBox& list);

    // The placeholder row of an entry whose path is not set.
    static const QString kPathNotSet;

protected:
    void Layout() override;
    void CreateControls() override;
    void _CreateControls0();
    void _CreateControls1();

    // ---- window events (windowpreferences_events.cpp)
    void Event_Open() override;
    bool Event_CancelClose(bool appQuitting) override;

private:
    // The application object the settings live on (NilObjectException when none).
    static App& theApp();
};
