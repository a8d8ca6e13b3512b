// The main window's accessors: one per control and one per menu item, each
// handing out exactly what is registered under its name, as its kind.
#include "mainwindow/mainwindow.h"
#include "mainwindow/form/formrows.h"
#include "mainwindow/form/mainwindowform.h"
#include "menus/mainmenubar.h"

#include <QMenuBar>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct ControlAccessor {
    const char* name;
    std::function<QObject*(const MainWindow&)> get;
};

const ControlAccessor kControlAccessors[] = {
    {"ListboxFileList", [](const MainWindow& w) -> QObject* { return &w.ListboxFileList(); }},
    {"CanvasWaterfall", [](const MainWindow& w) -> QObject* { return &w.CanvasWaterfall(); }},
    {"Timer1", [](const MainWindow& w) -> QObject* { return &w.Timer1(); }},
    {"ScrollBarVertical", [](const MainWindow& w) -> QObject* { return &w.ScrollBarVertical(); }},
    {"CanvasFrequencyAxis", [](const MainWindow& w) -> QObject* { return &w.CanvasFrequencyAxis(); }},
    {"Label2", [](const MainWindow& w) -> QObject* { return &w.Label2(); }},
    {"Label3", [](const MainWindow& w) -> QObject* { return &w.Label3(); }},
    {"Label4", [](const MainWindow& w) -> QObject* { return &w.Label4(); }},
    {"Label5", [](const MainWindow& w) -> QObject* { return &w.Label5(); }},
    {"Label6", [](const MainWindow& w) -> QObject* { return &w.Label6(); }},
    {"Label7", [](const MainWindow& w) -> QObject* { return &w.Label7(); }},
    {"Label8", [](const MainWindow& w) -> QObject* { return &w.Label8(); }},
    {"Label9", [](const MainWindow& w) -> QObject* { return &w.Label9(); }},
    {"LabelPlaybackTime", [](const MainWindow& w) -> QObject* { return &w.LabelPlaybackTime(); }},
    {"LabelSignalLevel", [](const MainWindow& w) -> QObject* { return &w.LabelSignalLevel(); }},
    {"PopupMenuMode", [](const MainWindow& w) -> QObject* { return &w.PopupMenuMode(); }},
    {"SoundOutputPopupMenu", [](const MainWindow& w) -> QObject* { return &w.SoundOutputPopupMenu(); }},
    {"ProgressBarSignalMeter", [](const MainWindow& w) -> QObject* { return &w.ProgressBarSignalMeter(); }},
    {"OutputVolumeSlider", [](const MainWindow& w) -> QObject* { return &w.OutputVolumeSlider(); }},
    {"TextFieldDemodEnd", [](const MainWindow& w) -> QObject* { return &w.TextFieldDemodEnd(); }},
    {"TextFieldDemodStart", [](const MainWindow& w) -> QObject* { return &w.TextFieldDemodStart(); }},
    {"TextFieldMaxDb", [](const MainWindow& w) -> QObject* { return &w.TextFieldMaxDb(); }},
    {"TextFieldMinDb", [](const MainWindow& w) -> QObject* { return &w.TextFieldMinDb(); }},
    {"TextFieldPBT", [](const MainWindow& w) -> QObject* { return &w.TextFieldPBT(); }},
    {"TextFieldSecEnd", [](const MainWindow& w) -> QObject* { return &w.TextFieldSecEnd(); }},
    {"TextFieldSecStart", [](const MainWindow& w) -> QObject* { return &w.TextFieldSecStart(); }},
    {"Label10", [](const MainWindow& w) -> QObject* { return &w.Label10(); }},
    {"PopupMenuFftLength", [](const MainWindow& w) -> QObject* { return &w.PopupMenuFftLength(); }},
    {"ImSplitter1", [](const MainWindow& w) -> QObject* { return &w.ImSplitter1(); }},
    {"BevelButtonMinus10s", [](const MainWindow& w) -> QObject* { return &w.BevelButtonMinus10s(); }},
    {"BevelButtonMinus30s", [](const MainWindow& w) -> QObject* { return &w.BevelButtonMinus30s(); }},
    {"BevelButtonMinus5m", [](const MainWindow& w) -> QObject* { return &w.BevelButtonMinus5m(); }},
    {"BevelButtonMinus60s", [](const MainWindow& w) -> QObject* { return &w.BevelButtonMinus60s(); }},
    {"BevelButtonPause", [](const MainWindow& w) -> QObject* { return &w.BevelButtonPause(); }},
    {"BevelButtonPlay", [](const MainWindow& w) -> QObject* { return &w.BevelButtonPlay(); }},
    {"BevelButtonPlus10s", [](const MainWindow& w) -> QObject* { return &w.BevelButtonPlus10s(); }},
    {"BevelButtonPlus30s", [](const MainWindow& w) -> QObject* { return &w.BevelButtonPlus30s(); }},
    {"BevelButtonPlus5m", [](const MainWindow& w) -> QObject* { return &w.BevelButtonPlus5m(); }},
    {"BevelButtonPlus60s", [](const MainWindow& w) -> QObject* { return &w.BevelButtonPlus60s(); }},
    {"BevelButtonDemod", [](const MainWindow& w) -> QObject* { return &w.BevelButtonDemod(); }},
    {"BevelButtonLoop", [](const MainWindow& w) -> QObject* { return &w.BevelButtonLoop(); }},
    {"BevelButtonTimestampedDemod", [](const MainWindow& w) -> QObject* { return &w.BevelButtonTimestampedDemod(); }},
    {"SliderDbMax", [](const MainWindow& w) -> QObject* { return &w.SliderDbMax(); }},
    {"SliderDbMin", [](const MainWindow& w) -> QObject* { return &w.SliderDbMin(); }},
    {"CheckBoxPlayNextFile", [](const MainWindow& w) -> QObject* { return &w.CheckBoxPlayNextFile(); }},
    {"Label12", [](const MainWindow& w) -> QObject* { return &w.Label12(); }},
    {"Label13", [](const MainWindow& w) -> QObject* { return &w.Label13(); }},
    {"DisclosureTriangle1", [](const MainWindow& w) -> QObject* { return &w.DisclosureTriangle1(); }},
    {"CheckBoxAgc", [](const MainWindow& w) -> QObject* { return &w.CheckBoxAgc(); }},
    {"CheckboxAgcHang", [](const MainWindow& w) -> QObject* { return &w.CheckboxAgcHang(); }},
    {"SliderAgcDecay", [](const MainWindow& w) -> QObject* { return &w.SliderAgcDecay(); }},
    {"SliderAgcThreshold", [](const MainWindow& w) -> QObject* { return &w.SliderAgcThreshold(); }},
    {"SliderAgcSlope", [](const MainWindow& w) -> QObject* { return &w.SliderAgcSlope(); }},
    {"SliderAgcManual", [](const MainWindow& w) -> QObject* { return &w.SliderAgcManual(); }},
    {"LabelAgcDecay", [](const MainWindow& w) -> QObject* { return &w.LabelAgcDecay(); }},
    {"LabelAgcThreshold", [](const MainWindow& w) -> QObject* { return &w.LabelAgcThreshold(); }},
    {"LabelAgcSlope", [](const MainWindow& w) -> QObject* { return &w.LabelAgcSlope(); }},
    {"LabelAgcManual", [](const MainWindow& w) -> QObject* { return &w.LabelAgcManual(); }},
    {"LabelAgcDecay1", [](const MainWindow& w) -> QObject* { return &w.LabelAgcDecay1(); }},
    {"LabelAgcThreshold1", [](const MainWindow& w) -> QObject* { return &w.LabelAgcThreshold1(); }},
    {"LabelAgcSlope1", [](const MainWindow& w) -> QObject* { return &w.LabelAgcSlope1(); }},
    {"LabelAgcManual1", [](const MainWindow& w) -> QObject* { return &w.LabelAgcManual1(); }},
    {"Label1z", [](const MainWindow& w) -> QObject* { return &w.Label1z(); }},
    {"Timer2", [](const MainWindow& w) -> QObject* { return &w.Timer2(); }},
    {"Label1", [](const MainWindow& w) -> QObject* { return &w.Label1(); }},
    {"Label14", [](const MainWindow& w) -> QObject* { return &w.Label14(); }},
    {"Label15", [](const MainWindow& w) -> QObject* { return &w.Label15(); }},
    {"PopupMenuNearestkHz", [](const MainWindow& w) -> QObject* { return &w.PopupMenuNearestkHz(); }},
    {"Label16", [](const MainWindow& w) -> QObject* { return &w.Label16(); }},
    {"TextFieldDefaultBandwidth", [](const MainWindow& w) -> QObject* { return &w.TextFieldDefaultBandwidth(); }},
    {"Label17", [](const MainWindow& w) -> QObject* { return &w.Label17(); }},
    {"TextFieldDefaultSeconds", [](const MainWindow& w) -> QObject* { return &w.TextFieldDefaultSeconds(); }},
    {"BevelButtonDown1kHz", [](const MainWindow& w) -> QObject* { return &w.BevelButtonDown1kHz(); }},
    {"BevelButtonDownPoint5kHz", [](const MainWindow& w) -> QObject* { return &w.BevelButtonDownPoint5kHz(); }},
    {"BevelButtonDownPoint1kHz", [](const MainWindow& w) -> QObject* { return &w.BevelButtonDownPoint1kHz(); }},
    {"BevelButtonUpPoint1kHz", [](const MainWindow& w) -> QObject* { return &w.BevelButtonUpPoint1kHz(); }},
    {"BevelButtonUpPoint5kHz", [](const MainWindow& w) -> QObject* { return &w.BevelButtonUpPoint5kHz(); }},
    {"BevelButtonUp1kHz", [](const MainWindow& w) -> QObject* { return &w.BevelButtonUp1kHz(); }},
    {"CanvasButton1", [](const MainWindow& w) -> QObject* { return &w.CanvasButton1(); }},
    {"CanvasButton2", [](const MainWindow& w) -> QObject* { return &w.CanvasButton2(); }},
    {"CanvasButton3", [](const MainWindow& w) -> QObject* { return &w.CanvasButton3(); }},
    {"CanvasButton4", [](const MainWindow& w) -> QObject* { return &w.CanvasButton4(); }},
    {"CanvasCarrierSpectrum", [](const MainWindow& w) -> QObject* { return &w.CanvasCarrierSpectrum(); }},
};

struct MenuAccessor {
    const char* name;
    std::function<QAction*(const MainWindow&)> get;
};

const MenuAccessor kMenuAccessors[] = {
    {"FileMenu", [](const MainWindow& w) { return &w.FileMenu(); }},
    {"FileSetDemodFileDirectory", [](const MainWindow& w) { return &w.FileSetDemodFileDirectory(); }},
    {"FileSelectDemodFileDirectory", [](const MainWindow& w) { return &w.FileSelectDemodFileDirectory(); }},
    {"FileSetRecordingFolder", [](const MainWindow& w) { return &w.FileSetRecordingFolder(); }},
    {"SetupRefreshFileList", [](const MainWindow& w) { return &w.SetupRefreshFileList(); }},
    {"SetupScrolltoEndofRecordingFiles", [](const MainWindow& w) { return &w.SetupScrolltoEndofRecordingFiles(); }},
    {"SetupNextFile", [](const MainWindow& w) { return &w.SetupNextFile(); }},
    {"SetupChainFiles", [](const MainWindow& w) { return &w.SetupChainFiles(); }},
    {"FileLoadDemodMultipleFilesSetup", [](const MainWindow& w) { return &w.FileLoadDemodMultipleFilesSetup(); }},
    {"FileSaveDemodMultipleFilesSetup", [](const MainWindow& w) { return &w.FileSaveDemodMultipleFilesSetup(); }},
    {"FileMakeWaterfallFromMultipleFiles", [](const MainWindow& w) { return &w.FileMakeWaterfallFromMultipleFiles(); }},
    {"FileQuit", [](const MainWindow& w) { return &w.FileQuit(); }},
    {"EditMenu", [](const MainWindow& w) { return &w.EditMenu(); }},
    {"EditUndo", [](const MainWindow& w) { return &w.EditUndo(); }},
    {"EditSeparator1", [](const MainWindow& w) { return &w.EditSeparator1(); }},
    {"EditCut", [](const MainWindow& w) { return &w.EditCut(); }},
    {"EditCopy", [](const MainWindow& w) { return &w.EditCopy(); }},
    {"EditPaste", [](const MainWindow& w) { return &w.EditPaste(); }},
    {"EditClear", [](const MainWindow& w) { return &w.EditClear(); }},
    {"EditSeparator2", [](const MainWindow& w) { return &w.EditSeparator2(); }},
    {"EditSelectAll", [](const MainWindow& w) { return &w.EditSelectAll(); }},
    {"UntitledSeparator", [](const MainWindow& w) { return &w.UntitledSeparator(); }},
    {"SetupZeroFrequencykHz", [](const MainWindow& w) { return &w.SetupZeroFrequencykHz(); }},
    {"SetupZeroBeginning", [](const MainWindow& w) { return &w.SetupZeroBeginning(); }},
    {"SetupMaximumEndTime", [](const MainWindow& w) { return &w.SetupMaximumEndTime(); }},
    {"UntitledSeparator0", [](const MainWindow& w) { return &w.UntitledSeparator0(); }},
    {"EditShiftDemodFreqDown10kHz", [](const MainWindow& w) { return &w.EditShiftDemodFreqDown10kHz(); }},
    {"EditShiftDemodFreqDown5kHz", [](const MainWindow& w) { return &w.EditShiftDemodFreqDown5kHz(); }},
    {"EditShiftDemodFreqDown1kHz", [](const MainWindow& w) { return &w.EditShiftDemodFreqDown1kHz(); }},
    {"EditShiftDemodFreqDown05kHz", [](const MainWindow& w) { return &w.EditShiftDemodFreqDown05kHz(); }},
    {"EditShiftDemodFreqDown01kHz", [](const MainWindow& w) { return &w.EditShiftDemodFreqDown01kHz(); }},
    {"EditShiftDemodFreqUp01kHz", [](const MainWindow& w) { return &w.EditShiftDemodFreqUp01kHz(); }},
    {"EditShiftDemodFreqUp05kHz", [](const MainWindow& w) { return &w.EditShiftDemodFreqUp05kHz(); }},
    {"EditShiftDemodFreqUp1kHz", [](const MainWindow& w) { return &w.EditShiftDemodFreqUp1kHz(); }},
    {"EditShiftDemodFreqUp5kHz", [](const MainWindow& w) { return &w.EditShiftDemodFreqUp5kHz(); }},
    {"EditShiftDemodFreqUp10kHz", [](const MainWindow& w) { return &w.EditShiftDemodFreqUp10kHz(); }},
    {"EditSetBandwidthTo1kHz", [](const MainWindow& w) { return &w.EditSetBandwidthTo1kHz(); }},
    {"EditSetBandwidthTo15kHz", [](const MainWindow& w) { return &w.EditSetBandwidthTo15kHz(); }},
    {"EditSetBandwidthTo2kHz", [](const MainWindow& w) { return &w.EditSetBandwidthTo2kHz(); }},
    {"EditSetBandwidthTo25kHz", [](const MainWindow& w) { return &w.EditSetBandwidthTo25kHz(); }},
    {"EditSetBandwidthTo3kHz", [](const MainWindow& w) { return &w.EditSetBandwidthTo3kHz(); }},
    {"EditSetBandwidthTo35kHz", [](const MainWindow& w) { return &w.EditSetBandwidthTo35kHz(); }},
    {"EditSetBandwidthTo4kHz", [](const MainWindow& w) { return &w.EditSetBandwidthTo4kHz(); }},
    {"EditSetBandwidthTo45kHz", [](const MainWindow& w) { return &w.EditSetBandwidthTo45kHz(); }},
    {"EditSetBandwidthTo5kHz", [](const MainWindow& w) { return &w.EditSetBandwidthTo5kHz(); }},
    {"UntitledSeparator1", [](const MainWindow& w) { return &w.UntitledSeparator1(); }},
    {"EditAutoSetdBSliders", [](const MainWindow& w) { return &w.EditAutoSetdBSliders(); }},
    {"EditDemodulateMultipleFiles", [](const MainWindow& w) { return &w.EditDemodulateMultipleFiles(); }},
    {"SetupMenu", [](const MainWindow& w) { return &w.SetupMenu(); }},
    {"EditPreferences", [](const MainWindow& w) { return &w.EditPreferences(); }},
    {"SetupAboutOstrel", [](const MainWindow& w) { return &w.SetupAboutOstrel(); }},
    {"SetupHelp", [](const MainWindow& w) { return &w.SetupHelp(); }},
    {"SetupColorWaterfall", [](const MainWindow& w) { return &w.SetupColorWaterfall(); }},
    {"SetupUnlockUI", [](const MainWindow& w) { return &w.SetupUnlockUI(); }},
};

// A window that shows the shared menus, as every document window does.
void provideSharedMenuBar()
{
    KWindow::menuBarProvider() = [] {
        auto* bar = new QMenuBar;
        MainMenuBar::instance()->installOn(bar);
        return bar;
    };
}

TEST(MainWindowAccessors, EveryControlByItsNameAsItsKind)
{
    ASSERT_EQ(std::size(kControlAccessors), 83u);
    auto w = std::make_unique<MainWindow>();
    w->build();
    for (const auto& a : kControlAccessors) {
        SCOPED_TRACE(a.name);
        QObject* got = a.get(*w);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got, w->controls().byName(a.name)->object());
        EXPECT_EQ(a.get(*w), got);  // looked up again, the same control
    }
}

// A form whose ListboxFileList and Timer1 are of other kinds.
class WrongKinds : public MainWindow {
protected:
    void CreateControls() override
    {
        using namespace mainform;
        CreationGroup g = mainwindowform::group0();
        g[0] = row("Canvas", "ListboxFileList", canvasProperties("ListboxFileList", {20, 485, 352, 370}, kLockLeftTop, 18));
        g[2] = row("Label", "Timer1", labelProperties("Timer1", {0, 0, 10, 10}, kLockLeftTop, 0, "", false));
        createGroup(g);
        createGroup(mainwindowform::group1());
        createGroup(mainwindowform::group2());
    }
};

TEST(MainWindowAccessors, AControlOfAnotherKindIsACastError)
{
    auto w = std::make_unique<WrongKinds>();
    w->build();
    EXPECT_THROW(w->ListboxFileList(), IllegalCastException);
    EXPECT_THROW(w->Timer1(), IllegalCastException);
    EXPECT_NO_THROW(w->CanvasWaterfall());
}

class NoControls : public MainWindow {
protected:
    void CreateControls() override {}
};

TEST(MainWindowAccessors, AMissingControlIsANilObjectError)
{
    auto w = std::make_unique<NoControls>();
    w->build();
    EXPECT_THROW(w->ListboxFileList(), NilObjectException);
    EXPECT_THROW(w->CanvasCarrierSpectrum(), NilObjectException);
}

TEST(MainWindowAccessors, EveryMenuItemByItsName)
{
    ASSERT_EQ(std::size(kMenuAccessors), 54u);
    provideSharedMenuBar();
    auto w = std::make_unique<NoControls>();
    w->build();
    KWindow::menuBarProvider() = nullptr;
    for (const auto& a : kMenuAccessors) {
        SCOPED_TRACE(a.name);
        QAction* item = a.get(*w);
        EXPECT_EQ(item, MainMenuBar::instance()->_Lookup(QString::fromLatin1(a.name)));
        EXPECT_EQ(item->objectName(), QString::fromLatin1(a.name));
    }
    EXPECT_EQ(w->FileQuit().menuRole(), QAction::QuitRole);
    EXPECT_EQ(w->SetupAboutOstrel().menuRole(), QAction::AboutRole);
    EXPECT_NE(w->FileMenu().menu(), nullptr);  // a menu hands out the menu itself
    // A check mark set through one reference reads back through the other.
    w->SetupColorWaterfall().setChecked(!w->SetupColorWaterfall().isChecked());
    EXPECT_EQ(w->SetupColorWaterfall().isChecked(), MainMenuBar::instance()->_Lookup("SetupColorWaterfall")->isChecked());
}

// Another thread (a feeder's) asking for a menu item gets the thread error
// before the menu bar is touched; the GUI thread still gets the item.
TEST(MainWindowAccessors, AMenuItemAskedForOffTheGuiThreadIsAThreadError)
{
    provideSharedMenuBar();
    auto w = std::make_unique<NoControls>();
    w->build();
    KWindow::menuBarProvider() = nullptr;
    std::vector<std::string> notRefused;
    std::thread feeder([&] {
        for (const auto& a : kMenuAccessors) {
            try {
                a.get(*w);
                notRefused.push_back(a.name);
            } catch (const ThreadAccessingUIException&) {
            } catch (...) {
                notRefused.push_back(std::string(a.name) + " (another error)");
            }
        }
    });
    feeder.join();
    EXPECT_EQ(notRefused, std::vector<std::string>{});
    EXPECT_NO_THROW(w->FileQuit());
}

TEST(MainWindowAccessors, AWindowWithoutAMenuBarIsANilObjectError)
{
    auto w = std::make_unique<NoControls>();
    w->build();
    EXPECT_THROW(w->SetupColorWaterfall(), NilObjectException);
    EXPECT_THROW(w->FileQuit(), NilObjectException);
}

}  // namespace
