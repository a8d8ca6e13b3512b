#pragma once
// The multi-file waterfall window ("Make Waterfall From Multiple Files..."):
// the user lists recordings, picks the FFT length, dB range, image width and
// seconds per line, and Process turns the whole period into one picture,
// "waterfall.png", with a kHz scale on top and dated hour marks down the
// right. The application has at most one, made on first use and shown
// without being modal; closing it ends any run and deletes the window with
// its picture, and the next command makes a new one.
//
// Its five settings and its place live in the application object (App's
// multifileWaterfall* values): Open loads them, Moved/Resized and
// CancelClose store them.
#include "multiwaterfall/imagegeometry.h"
#include "multiwaterfall/listedrecording.h"
#include "multiwaterfall/listnotes.h"
#include "platform/gui/kwindow.h"

#include "menus/menuitemaccessors.h"
#include "platform/gui/xlabel.h"
#include "platform/gui/xlistbox.h"
#include "platform/gui/xpopupmenu.h"
#include "platform/gui/xpushbutton.h"
#include "platform/gui/xtextfield.h"
#include "platform/gui/xtimer.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace multiwaterfall {
class MultiWaterfallRun;
}

class MultiFileWaterfallWindow : public KWindow {
    Q_OBJECT
public:
    MultiFileWaterfallWindow();
    ~MultiFileWaterfallWindow() override;

    // The open window, made and built on first use.
    static MultiFileWaterfallWindow* instance();
    // The open window, or null; never makes one.
    static MultiFileWaterfallWindow* existing();

    static std::string windowPropertyList();
    static const HandlerTable<MultiFileWaterfallWindow>& handlerTable();

    // ---- controls, by name at every call ----
    XListBox& ListboxFiles() const;
    XPushButton& PushButtonAddFiles() const;
    XPushButton& PushButtonClearFiles() const;
    XLabel& Label1() const;
    XPopupMenu& PopupMenuFftLength() const;
    XLabel& Label2() const;
    XLabel& Label3() const;
    XTextField& TextFieldImageWidth() const;
    XTextField& TextFieldSecondsPerLine() const;
    XLabel& Label4() const;
    XLabel& LabelImageHeight() const;
    XPushButton& PushButtonProcess() const;
    XLabel& LabelNotes() const;
    XLabel& LabelFreqRange() const;
    XLabel& Label5() const;
    XLabel& LabelSeconds() const;
    XTimer& TimerProcessFiles() const;
    XLabel& Label6() const;
    XLabel& Label7() const;
    XTextField& TextFieldMinDb() const;
    XTextField& TextFieldMaxDb() const;

    // ---- items of the shared menu bar ----
    KAVLOR_MENU_ITEMS(KAVLOR_DECLARE_MENU_ITEM)

    // ---- control handlers ----
    // Asks for recordings, appends those that open (each batch sorted by
    // start), then updates the list.
    void PushButtonAddFiles_Action();
    void PushButtonClearFiles_Action();
    // Stores the settings, updates the list and starts a run of it (a run
    // going on is cancelled first).
    void PushButtonProcess_Action();
    // Every 100 ms while a run goes on: advances it one step.
    void TimerProcessFiles_Action();
    // Both refresh the height, the note and Process for the typed values as
    // the run will take them, the fields untouched: a value corrected after
    // a refusal enables Process again.
    void TextFieldImageWidth_TextChange();
    void TextFieldSecondsPerLine_TextChange();

    // Rebuilds the list box and the read-outs from `recordings`, fixes the
    // image width and seconds per line, and enables Process unless a note
    // refuses the list.
    void UpdateFileList();
    // Ends a finished run: time scale, then the save; a failed save is
    // named in the title and told in a message.
    void AllDoneProcessing();
    void DrawTimeAxis();
    void SetOurPositionFromSaved();

    // Cancels a run going on, without waiting for its thread or libsolkat's
    // worker: the thread asked to stop, the bitmap unregistered, both
    // pictures released, nothing saved. The run is kept aside until the
    // worker's report of it has been taken (CancelledRuns).
    void cancelRun();
    bool isRunning() const { return run_ != nullptr; }

    // ---- the window's values ----
    std::vector<multiwaterfall::ListedRecording> recordings;  // in list order
    multiwaterfall::ImageGeometry geometry;  // of the last update with a non-empty list
    int64_t topHeaderHeight = 0, rightHeaderWidth = 0;  // set by Open
    bool allDone = false;
    // The composed picture of the last run, kept after its save, and the
    // geometry it was made with.
    QImage entireWaterfallPicture;
    multiwaterfall::ImageGeometry pictureGeometry;

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_Moved() override;
    void Event_Resized() override;

private:
    // The five settings from the controls into App.
    void storeSettings();
    // Hands a finished or cancelled run's resources back; the picture stays.
    void endRun();
    // The note under the list, its colour and whether Process is enabled.
    void showNote(const multiwaterfall::ListNote& note);
    // The height and notes of a listed run at the typed width and seconds
    // per line.
    void showTypedNote();

    std::unique_ptr<multiwaterfall::MultiWaterfallRun> run_;
    int threadStopperKey_ = 0;
};
