#pragma once
// The Chain Files window ("Chain Recording Files"): where the user picks the
// recordings to chain, sees the chain built from them and hands it to the
// main window. The application has at most one, made on first use; it is
// shown without being modal, so the main window stays usable, and deleted
// once closed. The chain itself lives in the main window's current
// recording, never here.
//
// The window binds no menu command of its own: while it is in front only
// the application's commands, the quit item and the demod-directory
// entries act.
#include "menus/menuitemaccessors.h"
#include "platform/gui/kwindow.h"
#include "platform/gui/xlabel.h"
#include "platform/gui/xlistbox.h"
#include "platform/gui/xpushbutton.h"

#include <QAction>

#include <string>

class FileChainWindow : public KWindow {
    Q_OBJECT
public:
    FileChainWindow();

    // The open window, made and built on first use.
    static FileChainWindow* instance();
    // The open window, or null; never makes one.
    static FileChainWindow* existing();

    static std::string windowPropertyList();
    static const HandlerTable<FileChainWindow>& handlerTable();

    // ---- control accessors, in creation order ----
    XListBox& Listbox1() const;
    XPushButton& PushButtonSelectFiles() const;
    XPushButton& PushButtonWaterfall() const;
    XLabel& LabelCenterFreq() const;
    XLabel& LabelSampleRate() const;
    XLabel& LabelWordSize() const;
    XPushButton& PushButtonDelete() const;
    XLabel& LabelStartTime() const;
    XLabel& LabelEndTime() const;
    XLabel& LabelLengthSeconds() const;

    // ---- event handlers ----
    // Gives the chain list its six headings.
    void Listbox1_Open(XListBox& list);
    void PushButtonSelectFiles_Action();
    // Loads the main window's chain as one waterfall and closes this window.
    void PushButtonWaterfall_Action();
    // Takes the chain off the main window's current recording (the button is hidden).
    void PushButtonDelete_Action();

    // ---- menu-item accessors: the shared bar's items, the very objects the
    // main window's accessors of the same names return ----
    KAVLOR_MENU_ITEMS(KAVLOR_DECLARE_MENU_ITEM)

    // "Select I/Q Files": the file dialog, then the chain built from the
    // chosen files under a wait cursor. Its messages are shown first; a
    // chain becomes the main window's current recording and fills the list
    // and labels only once it is complete. Cancel, or no chain, changes
    // nothing.
    void OpenIQFiles();

protected:
    void Layout() override;
    void CreateControls() override;
    void _CreateControls0();
};
