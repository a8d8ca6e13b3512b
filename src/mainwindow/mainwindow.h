#pragma once
// The main window: the recording list, the waterfall and everything around
// it. Built once per run from its form description: the shared menu bar and
// the window's own list (1200 x 902 content, no close button), then three
// creation groups of controls (form/mainwindowform.h), then the menu handlers.
// Closing it by the window manager asks the application to quit.
//
// Event handlers of the controls are member functions listed in
// handlerTable() (mainwindowhandlers.cpp) by the name the control table
// binds them under, e.g. {"Timer1_Action", &MainWindow::Timer1_Action}.
#include "mainwindow/mainwindowdata.h"
#include "mainwindow/waterfallgeometry.h"
#include "platform/gui/kwindow.h"
#include "platform/values/platformdate.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// ---- form: the control and menu-item classes the accessors return ----
#include "controls/carrierstripcanvas.h"
#include "controls/imsplitter.h"
#include "controls/mycanvasasbezelbuttonclass.h"
#include "platform/gui/xbevelbutton.h"
#include "platform/gui/xcanvas.h"
#include "platform/gui/xcheckbox.h"
#include "platform/gui/xdisclosuretriangle.h"
#include "platform/gui/xlabel.h"
#include "platform/gui/xlistbox.h"
#include "platform/gui/xpopupmenu.h"
#include "platform/gui/xprogressbar.h"
#include "platform/gui/xscrollbar.h"
#include "platform/gui/xslider.h"
#include "platform/gui/xtextfield.h"
#include "platform/gui/xtimer.h"
#include "menus/menuitemaccessors.h"
#include <QAction>
class QPainter;
// ---- end form ----

class RecordingFolderList;
class FolderListCommands;

// The window's own values are the members of MainWindowData (mainwindowdata.h).
class MainWindow : public KWindow, public MainWindowData {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // The one main window, made and built on first use; a failure while it
    // is built passes to the caller and leaves no instance.
    static MainWindow* instance();
    // The main window if it exists, else null.
    static MainWindow* existing();

    // The window's own design-time property list.
    static std::string windowPropertyList();
    static const HandlerTable<MainWindow>& handlerTable();

    // The window state kept in the preferences file (baseDirectory,
    // openDirectories, directoriesToOpen, demodDirectory, colorMode) is in
    // MainWindowData.

protected:
    void Layout() override;
    void CreateControls() override;
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void AddMenuHandlers() override;

    void Event_Open() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_Moved() override;
    void Event_Resized() override;

    bool closingQuitsApplication() const override { return true; }

public:
    // ==== form: accessors, event handlers and menu wiring ====
    // Every accessor looks its control or menu item up by name at each call
    // (NilObjectException when missing, IllegalCastException when of another
    // kind). Handlers are bound by handlerTable(); menu actions by
    // menuBindings() in AddMenuHandlers().
    // ---- form: control accessors (mainwindow_accessors.cpp) ----
    XListBox& ListboxFileList() const;
    XCanvas& CanvasWaterfall() const;
    XTimer& Timer1() const;
    XScrollBar& ScrollBarVertical() const;
    XCanvas& CanvasFrequencyAxis() const;
    XLabel& Label2() const;
    XLabel& Label3() const;
    XLabel& Label4() const;
    XLabel& Label5() const;
    XLabel& Label6() const;
    XLabel& Label7() const;
    XLabel& Label8() const;
    XLabel& Label9() const;
    XLabel& LabelPlaybackTime() const;
    XLabel& LabelSignalLevel() const;
    XPopupMenu& PopupMenuMode() const;
    XPopupMenu& SoundOutputPopupMenu() const;
    XProgressBar& ProgressBarSignalMeter() const;
    XSlider& OutputVolumeSlider() const;
    XTextField& TextFieldDemodEnd() const;
    XTextField& TextFieldDemodStart() const;
    XTextField& TextFieldMaxDb() const;
    XTextField& TextFieldMinDb() const;
    XTextField& TextFieldPBT() const;
    XTextField& TextFieldSecEnd() const;
    XTextField& TextFieldSecStart() const;
    XLabel& Label10() const;
    XPopupMenu& PopupMenuFftLength() const;
    imSplitter& ImSplitter1() const;
    XBevelButton& BevelButtonMinus10s() const;
    XBevelButton& BevelButtonMinus30s() const;
    XBevelButton& BevelButtonMinus5m() const;
    XBevelButton& BevelButtonMinus60s() const;
    XBevelButton& BevelButtonPause() const;
    XBevelButton& BevelButtonPlay() const;
    XBevelButton& BevelButtonPlus10s() const;
    XBevelButton& BevelButtonPlus30s() const;
    XBevelButton& BevelButtonPlus5m() const;
    XBevelButton& BevelButtonPlus60s() const;
    XBevelButton& BevelButtonDemod() const;
    XBevelButton& BevelButtonLoop() const;
    XBevelButton& BevelButtonTimestampedDemod() const;
    XSlider& SliderDbMax() const;
    XSlider& SliderDbMin() const;
    XCheckBox& CheckBoxPlayNextFile() const;
    XLabel& Label12() const;
    XLabel& Label13() const;
    XDisclosureTriangle& DisclosureTriangle1() const;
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
    XLabel& LabelAgcDecay1() const;
    XLabel& LabelAgcThreshold1() const;
    XLabel& LabelAgcSlope1() const;
    XLabel& LabelAgcManual1() const;
    XLabel& Label1z() const;
    XTimer& Timer2() const;
    XLabel& Label1() const;
    XLabel& Label14() const;
    XLabel& Label15() const;
    XPopupMenu& PopupMenuNearestkHz() const;
    XLabel& Label16() const;
    XTextField& TextFieldDefaultBandwidth() const;
    XLabel& Label17() const;
    XTextField& TextFieldDefaultSeconds() const;
    XBevelButton& BevelButtonDown1kHz() const;
    XBevelButton& BevelButtonDownPoint5kHz() const;
    XBevelButton& BevelButtonDownPoint1kHz() const;
    XBevelButton& BevelButtonUpPoint1kHz() const;
    XBevelButton& BevelButtonUpPoint5kHz() const;
    XBevelButton& BevelButtonUp1kHz() const;
    MyCanvasAsBezelButtonClass& CanvasButton1() const;
    MyCanvasAsBezelButtonClass& CanvasButton2() const;
    MyCanvasAsBezelButtonClass& CanvasButton3() const;
    MyCanvasAsBezelButtonClass& CanvasButton4() const;
    CanvasCarrierSpectrumClass& CanvasCarrierSpectrum() const;

    // ---- form: menu-item accessors (mainwindow_accessors.cpp) ----
    KAVLOR_MENU_ITEMS(KAVLOR_DECLARE_MENU_ITEM)

    // ---- form: control event handlers (mainwindow_handlers.cpp) ----
    void ListboxFileList_ExpandRow(int64_t row);
    void ListboxFileList_CollapseRow(int64_t row);
    void ListboxFileList_Change();
    bool ListboxFileList_CellClick(int64_t row, int64_t column, int64_t x, int64_t y);
    void CanvasWaterfall_Paint(QPainter& g);
    bool CanvasWaterfall_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    bool CanvasWaterfall_MouseDown(int64_t x, int64_t y);
    void CanvasWaterfall_MouseDrag(int64_t x, int64_t y);
    void CanvasWaterfall_MouseExit();
    void CanvasWaterfall_MouseMove(int64_t x, int64_t y);
    void CanvasWaterfall_Open();
    void CanvasWaterfall_DoubleClick(int64_t x, int64_t y);
    void Timer1_Action();
    void ScrollBarVertical_ValueChanged();
    bool ScrollBarVertical_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void CanvasFrequencyAxis_Paint(QPainter& g);
    void SoundOutputPopupMenu_Change();
    void OutputVolumeSlider_ValueChanged();
    bool OutputVolumeSlider_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void TextFieldDemodEnd_TextChange();
    bool TextFieldDemodEnd_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void TextFieldDemodStart_TextChange();
    bool TextFieldDemodStart_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    bool TextFieldMaxDb_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void TextFieldMaxDb_TextChange();
    bool TextFieldMinDb_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void TextFieldMinDb_TextChange();
    void TextFieldSecEnd_TextChange();
    bool TextFieldSecEnd_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void TextFieldSecStart_TextChange();
    bool TextFieldSecStart_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void PopupMenuFftLength_Open();
    void ImSplitter1_Paint(QPainter& g);
    void ImSplitter1_Open();
    void BevelButtonMinus10s_Action();
    void BevelButtonMinus30s_Action();
    void BevelButtonMinus5m_Action();
    void BevelButtonMinus60s_Action();
    void BevelButtonPause_Action();
    void BevelButtonPlay_Action();
    void BevelButtonPlus10s_Action();
    void BevelButtonPlus30s_Action();
    void BevelButtonPlus5m_Action();
    void BevelButtonPlus60s_Action();
    void BevelButtonDemod_Action();
    bool BevelButtonDemod_MouseDown(int64_t x, int64_t y);
    void BevelButtonTimestampedDemod_Action();
    bool BevelButtonTimestampedDemod_MouseDown(int64_t x, int64_t y);
    void SliderDbMax_ValueChanged();
    bool SliderDbMax_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void SliderDbMin_ValueChanged();
    bool SliderDbMin_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void DisclosureTriangle1_Action();
    void CheckBoxAgc_Action();
    void CheckboxAgcHang_Action();
    void SliderAgcDecay_ValueChanged();
    bool SliderAgcDecay_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void SliderAgcThreshold_ValueChanged();
    bool SliderAgcThreshold_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void SliderAgcSlope_ValueChanged();
    bool SliderAgcSlope_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void SliderAgcManual_ValueChanged();
    bool SliderAgcManual_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
    void Timer2_Action();
    void BevelButtonDown1kHz_Action();
    void BevelButtonDownPoint5kHz_Action();
    void BevelButtonDownPoint1kHz_Action();
    void BevelButtonUpPoint1kHz_Action();
    void BevelButtonUpPoint5kHz_Action();
    void BevelButtonUp1kHz_Action();
    void CanvasButton1_Paint(QPainter& g);
    bool CanvasButton1_MouseDown(int64_t x, int64_t y);
    void CanvasButton1_MouseUp(int64_t x, int64_t y);
    void CanvasButton2_Paint(QPainter& g);
    bool CanvasButton2_MouseDown(int64_t x, int64_t y);
    void CanvasButton2_MouseUp(int64_t x, int64_t y);
    void CanvasButton3_Paint(QPainter& g);
    bool CanvasButton3_MouseDown(int64_t x, int64_t y);
    void CanvasButton3_MouseUp(int64_t x, int64_t y);
    void CanvasButton4_Paint(QPainter& g);
    bool CanvasButton4_MouseDown(int64_t x, int64_t y);
    void CanvasButton4_MouseUp(int64_t x, int64_t y);
    void CanvasCarrierSpectrum_Paint(QPainter& g);
    void CanvasCarrierSpectrum_MouseMove(int64_t x, int64_t y);
    void CanvasCarrierSpectrum_MouseExit();
    bool CanvasCarrierSpectrum_MouseDown(int64_t x, int64_t y);
    void CanvasCarrierSpectrum_MouseDrag(int64_t x, int64_t y);
    void CanvasCarrierSpectrum_Open();

    // ---- form: menu actions (mainwindow_menus.cpp) ----
    virtual bool _FileSetRecordingFolder_Action();
    virtual bool _SetupColorWaterfall_Action();
    virtual bool _SetupRefreshFileList_Action();
    virtual bool _SetupZeroBeginning_Action();
    virtual bool _SetupMaximumEndTime_Action();
    virtual bool _SetupZeroFrequencykHz_Action();
    virtual bool _SetupScrolltoEndofRecordingFiles_Action();
    virtual bool _SetupNextFile_Action();
    virtual bool _SetupChainFiles_Action();
    virtual bool _SetupUnlockUI_Action();
    virtual bool _FileSetDemodFileDirectory_Action();
    virtual bool _EditAutoSetdBSliders_Action();
    virtual bool _EditShiftDemodFreqDown01kHz_Action();
    virtual bool _EditShiftDemodFreqDown05kHz_Action();
    virtual bool _EditShiftDemodFreqDown1kHz_Action();
    virtual bool _EditShiftDemodFreqUp01kHz_Action();
    virtual bool _EditShiftDemodFreqUp05kHz_Action();
    virtual bool _EditShiftDemodFreqUp1kHz_Action();
    virtual bool _EditShiftDemodFreqDown5kHz_Action();
    virtual bool _EditShiftDemodFreqDown10kHz_Action();
    virtual bool _EditShiftDemodFreqUp5kHz_Action();
    virtual bool _EditShiftDemodFreqUp10kHz_Action();
    virtual bool _EditSetBandwidthTo1kHz_Action();
    virtual bool _EditSetBandwidthTo2kHz_Action();
    virtual bool _EditSetBandwidthTo3kHz_Action();
    virtual bool _EditSetBandwidthTo4kHz_Action();
    virtual bool _EditSetBandwidthTo5kHz_Action();
    virtual bool _EditSetBandwidthTo15kHz_Action();
    virtual bool _EditSetBandwidthTo25kHz_Action();
    virtual bool _EditSetBandwidthTo35kHz_Action();
    virtual bool _EditSetBandwidthTo45kHz_Action();

    // Play's value is the window's playing flag.
    bool isPlaying() const;
    // Opens or closes the AGC panel after DisclosureTriangle1.
    void SetBasedOnDisclosure();
    // Sends the AGC controls' settings to libsolkat, then shows them in the value labels.
    void SetAgcFromControls();
    void SetAgc(bool agcOn, bool hangOn, int64_t thresholdDb, int64_t manualDb, int64_t slopeDb, int64_t decayMs);
    // The marked span of `rec` as playback and demodulation to file send it:
    // libsolkat's mode and edges, and whole seconds, the end held to the recording.
    struct PlaySpan {
        int64_t mode = 0;
        double lowKHz = 0, highKHz = 0, pbtKHz = 0;
        int64_t startSecond = 0, endSecond = 0;
    };
    PlaySpan playSpanFor(const RecordingFileClass& rec) const;
    // AGC, sample encoding, then the span of `rec` (its chain's block, or its
    // file) to libsolkat, played or written to `outPath` ("" plays; a file is
    // replaced, or added to with `append`).
    void sendPlaySpan(const RecordingFileClass& rec, const char* outPath, const PlaySpan& span, bool append = false);

    struct MenuBinding {
        const char* item;
        bool (MainWindow::*action)();
    };
    // The 31 menu items the window binds, in registration order.
    static const std::array<MenuBinding, 31>& menuBindings();

private:
    bool moveSliderByWheel(XSlider& slider, int64_t deltaY);
    void paintCanvasButton(MyCanvasAsBezelButtonClass& button, QPainter& g, int picture);
    // ==== end form ====

public:
    // ==== recording list, window state and lifecycle (mainwindow_lifecycle.cpp) ====
    // Start-up's last step: lists the recording folder, expands the folders
    // open at the last quit, applies the colour mode and the volume.
    void init();
    void PopulateListBox();
    QString GetRecFileInfoForList(const FolderItem& f) const;
    // Loads the recording of a list row (mainwindow_showfile.cpp).
    void ShowFile(const FolderItem& f, int64_t row);
    void StartSoundStuff();
    void StartDemodThread();
    void StopDemodThread();
    void SetOurPositionFromSaved();
    RecordingFolderList& recordingList();

    // ---- playback (mainwindow_playback.cpp) ----
    // The playback duties the waterfall's timer runs on every tick, and the
    // hooks around a playback's start and end.
    // Stops libsolkat's sound output and opens it again on the output pop-up's
    // row at the volume slider's level; the row's name becomes the saved device.
    void SetSoundOutputDevice();
    // Volume 0.0 .. 1.0 to libsolkat at once.
    void SetOutputVolume(double volume01);
    // The checks before a span is played or written: false after a message.
    bool SanityTestBeforePlayback();
    // The checks after it that the span and range give something: false after
    // a message ("Nothing to play: ..." or, with `toFile`, "Nothing to
    // demodulate: ...") when the recording gives no sample rate or has
    // sample words libsolkat cannot read, the seconds are empty or the kHz
    // range is not finite, has no width or lies outside the recording's band.
    bool SpanAndRangeTestBeforeOutput(bool toFile);
    // The check right before libsolkat is asked to write `span` of `rec` to
    // a file: its files are there, readable and still hold that span, and
    // the little a file output reads around it, as it was loaded (or as its
    // chain was built); see recordingstartcheck.h. False after a message
    // naming the file and the cause. True, without a message, when `rec` has
    // nothing to start (a chain without block, a recording without file):
    // the callers stop there silently.
    bool RecordingTestBeforeStart(const RecordingFileClass& rec, const PlaySpan& span);
    // Plays the marked span of the current recording or chain. When nothing
    // is sent (nothing to send, or the start check refuses), Play comes up
    // again before the refusal's message is shown.
    void StartPlayback();
    void EndPlayback();
    void DisablePlaybackControls();
    void EnablePlaybackControls(bool enabled);
    void UpdateSMeter();
    void UpdatePlaybackTime();
    // The tick's end-of-run check: with Play down and no run going, the run
    // has ended, and it is reported, played again or followed by the next file.
    void CheckIfDonePlaying();
    // Seek by `step` seconds within the current recording's length.
    void ChangePlaybackPositionBySeconds(int64_t step);
    void SetPlaybackPauseValue(bool paused);
    // Loads the list row after the one loaded last; the timer plays it.
    void PlayNextFile();

    // ---- demodulation to file (mainwindow_demodtofile.cpp) ----
    // Writes the marked span to `name` in the demod folder (the working folder
    // when it is unset or gone) behind the progress window. keep: an existing
    // file gets the span added instead of being replaced. A failure is told
    // in a message naming the file.
    void DemodToFile(const QString& name, bool keep, const QString& message);
    // The Timestamped button's output: a new stamped name, or with keep the last one.
    void DemodToTimestampedFile(bool keep);
    QString MakeTimestampedFilename() const;
    // Where an output called `name` goes; none for an empty name.
    std::optional<std::filesystem::path> DemodOutputPath(const QString& name) const;
    // Fetches and discards libsolkat's pending log text.
    void ClearSyslogText();
    // Writes the one status line: date and time, kHz, and the level in dBm
    // when it is above -999.
    void UpdateStatusText(const PlatformDate& date, double kHz, double levelDb);

    // ---- waterfall colouring and scroll range (mainwindow_waterfall.cpp) ----
    // Applies colorMode (1 or more: colour) to libsolkat and to the check
    // mark of "Color Waterfall", then replots.
    void SetColorWaterfallMenuItem();
    // Recolours the whole waterfall from libsolkat's stored dB values with the
    // numbers in the Min and Max dB fields, passed as they are, and repaints it.
    void ReplotWaterfallData();
    // Fits the scroll bar's range to the waterfall picture; nothing without one.
    void SetScrollBar();
    // ---- waterfall load, monitor and display (mainwindow_waterfall*.cpp, mainwindow_carrierstrip.cpp) ----
    // Loads the chain the chain builder made the current recording.
    void ShowChainFile();
    // Makes the black picture of `height` rows (10 below 1) libsolkat paints
    // and hands it and the FFT set-up over; false, with a message and the old
    // picture kept, when it would not fit in memory.
    bool CreateBitmapPicture(int64_t width, int64_t height, int64_t fftLength, int64_t sampleRate);
    // Copies libsolkat's levels of the whole waterfall and derives the automatic
    // dB range. The copy is sized and labelled by `loaded`, the recording the
    // finished load read, whatever the window shows by then; none: no copy.
    void CopyDbValues(const std::shared_ptr<RecordingFileClass>& loaded);
    void UpdateCarrierSpectrum();
    // Close and quit: stops and joins a running load, then unregisters and frees the picture.
    void endWaterfallLoad();

    // ---- waterfall selection and tuning (mainwindow_selection.cpp) ----
    // kHz snapped to the step of the Nearest pop-up ("Free": unchanged).
    double FindNearestFrequency(double kHz) const;
    // The high edge of a range of the default bandwidth from `start` in the
    // chosen mode; moves `start` down for the modes centred on it.
    double FindEndFrequency(double& start) const;
    // The waterfall canvas's pixel geometry for the recording on display.
    WaterfallGeometry waterfallGeometry() const;
    // Whether dbBuffer holds the dB values of the recording on display.
    bool dbBufferIsForCurrentRecording() const;

private:
    int64_t selectedFftSize() const;
    bool startWaterfallLoad(const std::shared_ptr<RecordingFileClass>& r);
    QString pictureRefusal(int64_t height) const;
    QString pictureRefusalText(int64_t height) const;
    bool sampleEncodingOf(const RecordingFileClass& r) const;
    void takeCompletion();
    void showLoadingTitle();
    void handOverLoad();
    void storeGeometry();
    bool hasRecordingList() const;
    bool runFolderCommand(bool (FolderListCommands::*command)());
    std::unique_ptr<RecordingFolderList> recordingList_;
    std::unique_ptr<FolderListCommands> folderCommands_;
    // ==== end recording list ====
};
