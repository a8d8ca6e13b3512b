#pragma once
// The Demodulate Multiple Files window: a tree of the recording folder in
// which the user selects recordings, a list of frequency entries, and a run
// that demodulates each selected recording whole to a WAV file, once with
// the window's own settings ("Start") or once per entry ("Start All").
//
// Everything runs on the GUI thread. Timer3 (2 s) makes one step of the run
// per tick (DemodStateMachine); Timer1 (200 ms, on while a job is followed)
// polls libsolkat's file output (CheckDemodStatus). Neither step re-enters
// itself, and no tick shows a modal dialog: what a run has to tell (failed
// jobs, skipped recordings, replaced files) is shown once, after the tick
// that ended it. A job holds the program's one file-output claim from its
// start to its end; "Abort", closing the window and a new "Start" stop it.
// A closed window is deleted, its timers with it.
#include "batch/batchjobprogress.h"
#include "batch/batchoutputname.h"
#include "batch/batchreport.h"
#include "mainwindow/folderitem.h"
#include "mainwindow/itemclass.h"
#include "platform/gui/kwindow.h"

#include "platform/gui/xcheckbox.h"
#include "platform/gui/xlabel.h"
#include "platform/gui/xlistbox.h"
#include "platform/gui/xpopupmenu.h"
#include "platform/gui/xprogressbar.h"
#include "platform/gui/xpushbutton.h"
#include "platform/gui/xslider.h"
#include "platform/gui/xtextfield.h"
#include "platform/gui/xtimer.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QAction;
class RecordingFolderList;
class RecordingFileClass;
struct MainWindowData;

class WindowDemodFiles : public KWindow {
    Q_OBJECT
public:
    WindowDemodFiles();
    ~WindowDemodFiles() override;

    // The open window, made and built (and opened) on first use.
    static WindowDemodFiles* instance();
    // The open window, or null; never makes one.
    static WindowDemodFiles* existing();

    static std::string windowPropertyList();
    static const HandlerTable<WindowDemodFiles>& handlerTable();

    // ---- properties ----
    FolderItem baseDirectory;
    std::vector<ItemRef> items;
    std::vector<int64_t> selectedRows;
    double maxFreq = 0; // kHz
    double minFreq = 0; // kHz
    int64_t demodState = 0; // 0 idle; 1/2 "Start" next/job; 11/12 "Start All" next/job
    std::vector<FolderItem> selectedFiles;
    int64_t freqRowCounter = 0;
    FolderItem outputWaveFile;
    const std::vector<FolderItem>& openDirectories() const;

    // ---- control accessors ----
    XListBox& ListboxFileList() const;
    XTextField& TextFieldPBT() const;
    XTextField& TextFieldDemodStart() const;
    XTextField& TextFieldDemodEnd() const;
    XPopupMenu& PopupMenuMode() const;
    XCheckBox& CheckBoxAgc() const;
    XCheckBox& CheckboxAgcHang() const;
    XSlider& SliderAgcDecay() const;
    XSlider& SliderAgcThreshold() const;
    XSlider& SliderAgcSlope() const;
    XSlider& SliderAgcManual() const;
    XLabel& LabelAgcDecay() const;
    XLabel& LabelAgcThreshold() const;
    XLabel& LabelAgcSlope() const;
    XLabel& LabelAgcManual() const;
    XPushButton& PushButton1() const;
    XPushButton& PushButton2() const;
    XPushButton& PushButton3() const;
    XPushButton& PushButton4() const;
    XProgressBar& ProgressBar1() const;
    XLabel& Label1() const;
    XLabel& Label2() const;
    XLabel& Label9() const;
    XLabel& Label10() const;
    XListBox& Listbox2() const;
    XTimer& Timer1() const;
    XTimer& Timer2() const;
    XTimer& Timer3() const;

    // ---- control handlers ----
    void ListboxFileList_ExpandRow(int64_t row);
    void ListboxFileList_CollapseRow(int64_t row);
    void ListboxFileList_Change();
    bool ListboxFileList_CellClick(int64_t row, int64_t column, int64_t x, int64_t y);
    void TextFieldDemodStart_TextChange() {}
    bool TextFieldDemodStart_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void TextFieldDemodEnd_TextChange() {}
    bool TextFieldDemodEnd_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void SliderAgcThreshold_ValueChanged() { SetAgcFromControls(); }
    bool SliderAgcThreshold_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void SliderAgcSlope_ValueChanged() { SetAgcFromControls(); }
    bool SliderAgcSlope_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void SliderAgcManual_ValueChanged() { SetAgcFromControls(); }
    bool SliderAgcManual_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void SliderAgcDecay_ValueChanged() { SetAgcFromControls(); }
    bool SliderAgcDecay_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void CheckboxAgcHang_Action() { SetAgcFromControls(); }
    void CheckBoxAgc_Action() { SetAgcFromControls(); }
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    void PushButton4_Action();
    void Timer1_Action();
    void Timer2_Action() {}
    void Timer3_Action();
    void Listbox2_Open();
    // The list comes first: a QMenu as first argument would be taken for the control.
    bool Listbox2_ConstructContextualMenu(XListBox& list, QMenu& base, int64_t x, int64_t y);
    bool Listbox2_ContextualMenuAction(QAction* hitItem);

    // ---- menu actions ----
    bool _SetupRefreshFileList_Action();
    bool _FileSaveDemodMultipleFilesSetup_Action();
    bool _FileLoadDemodMultipleFilesSetup_Action();

    // ---- methods ----
    void PopulateListBox();
    void GetSelectedFiles();
    void DemodStateMachine();
    // Starts one job for the opened recording; false when it could not be
    // started (the reason is in the run's report).
    bool DemodToFile(const std::string& fileName, bool append, const RecordingFileClass& recording);
    // The output name for the recording from the window's current fields.
    QString MakeTimestampedFilename(const RecordingFileClass& recording) const;
    void CheckDemodStatus();
    void SetAgcFromControls();
    void SetAgc(bool agcOn, bool hangOn, int64_t thresholdDb, int64_t manualDb, int64_t slopeDb, int64_t decayMs);

    // Stops the job being written (its ".tmp" removed) and ends the run.
    void abortRun(const QString& why);
    // What the last run had to report (no lines after a clean run).
    const BatchReport& lastReport() const { return lastReport_; }
    bool jobRunning() const { return Timer1().runMode() != 0; }

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override;
    void Event_Open() override;
    bool Event_CancelClose(bool appQuitting) override;

private:
    RecordingFolderList& tree();
    void beginRun(int64_t state);
    void startJobFor(const FolderItem& recording);
    void stopJob();
    // `how` heads the job line ("Finished", "Aborted", "Stopped"); `why` the report.
    void finishRun(const QString& how, const QString& why = QString());
    void loadEntryRow(int64_t row);
    int64_t jobsInRun() const;
    void showStatusLine(const QString& text);

    std::unique_ptr<MainWindowData> treeData_;
    std::unique_ptr<RecordingFolderList> tree_;
    BatchJobProgress progress_;
    BatchOutputName::RunNames runNames_;
    bool inStep_ = false;
    bool inPoll_ = false;
    int64_t jobsStarted_ = 0;
    BatchReport report_;
    BatchReport lastReport_;
    QString jobName_; // the recording of the running job, for the report
};
