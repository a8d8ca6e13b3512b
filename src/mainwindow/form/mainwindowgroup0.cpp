// Controls 1-30: the recording list, the waterfall with its timer, scroll bar
// and frequency axis, the captions and readouts, the mode and output pop-ups,
// the signal meter, the volume slider, the seven demodulation, time and dB
// fields, the FFT length selector, the splitter and the first seek button.
#include "dsp/fftlengthrows.h"
#include "mainwindow/form/formrows.h"
#include "mainwindow/form/mainwindowform.h"

namespace mainform {

namespace {

ControlDescription caption(const char* name, Frame f, int64_t tabIndex, const char* text)
{
    return row("Label", name, labelProperties(name, f, kLockLeftTop, tabIndex, text, false));
}

ControlDescription field(const char* name, int64_t left, int64_t top, int64_t tabIndex,
                         std::initializer_list<const char*> events)
{
    return row("TextField", name, textFieldProperties(name, {left, top, 80, 22}, tabIndex), events);
}

}  // namespace

}  // namespace mainform

namespace mainwindowform {

CreationGroup group0()
{
    using namespace mainform;
    const Locks all{true, true, true, true};
    return {
        row("Listbox", "ListboxFileList",
            listboxProperties("ListboxFileList", {20, 485, 352, 370}, {true, true, false, true}, 18),
            {"ExpandRow", "CollapseRow", "Change", "CellClick"}),
        row("Canvas", "CanvasWaterfall", canvasProperties("CanvasWaterfall", {404, 66, 736, 771}, all, 2),
            {"Paint", "MouseWheel", "MouseDown", "MouseDrag", "MouseExit", "MouseMove", "Open", "DoubleClick"}),
        row("Timer", "Timer1", timerProperties(250), {"Action"}),
        row("ScrollBar", "ScrollBarVertical",
            scrollBarProperties("ScrollBarVertical", {1140, 68, 15, 767}, {false, true, true, true}, 34),
            {"ValueChanged", "MouseWheel"}),
        row("Canvas", "CanvasFrequencyAxis",
            canvasProperties("CanvasFrequencyAxis", {384, 837, 786, 24}, {true, false, true, true}, 5), {"Paint"}),
        caption("Label2", {20, 49, 25, 20}, 6, "Max:"),
        caption("Label3", {20, 81, 25, 20}, 7, "Min:"),
        caption("Label4", {20, 138, 38, 20}, 8, "Time:"),
        caption("Label5", {155, 138, 22, 20}, 9, "to:"),
        caption("Label6", {20, 172, 30, 20}, 10, "Freq:"),
        caption("Label7", {155, 172, 26, 20}, 11, "to:"),
        caption("Label8", {150, 206, 35, 20}, 12, "PBT:"),
        caption("Label9", {20, 237, 43, 20}, 13, "Volume:"),
        caption("LabelPlaybackTime", {20, 111, 319, 20}, 14, "Untitled"),
        caption("LabelSignalLevel", {159, 20, 67, 20}, 15, "Untitled"),
        row("PopupMenu", "PopupMenuMode",
            popupMenuProperties("PopupMenuMode", {20, 204, 80, 20}, kLockLeftTop, 8,
                                joinRows({"AM", "SAM", "NFM", "WFM", "USB", "LSB", "CWU", "CWL", "None"}))),
        row("PopupMenu", "SoundOutputPopupMenu",
            popupMenuProperties("SoundOutputPopupMenu", {20, 267, 247, 20}, kLockLeftTop, 11, ""), {"Change"}),
        row("ProgressBar", "ProgressBarSignalMeter",
            progressBarProperties("ProgressBarSignalMeter", {20, 20, 117, 20}, kLockLeftTop, 18, 130)),
        row("Slider", "OutputVolumeSlider",
            sliderProperties("OutputVolumeSlider", {75, 238, 192, 23}, 10, {0, 0, 1000}),
            {"ValueChanged", "MouseWheel"}),
        field("TextFieldDemodEnd", 189, 171, 7, {"TextChange", "MouseWheel"}),
        field("TextFieldDemodStart", 62, 171, 6, {"TextChange", "MouseWheel"}),
        field("TextFieldMaxDb", 57, 48, 0, {"MouseWheel", "TextChange"}),
        field("TextFieldMinDb", 58, 82, 2, {"MouseWheel", "TextChange"}),
        field("TextFieldPBT", 189, 205, 9, {}),
        field("TextFieldSecEnd", 187, 136, 5, {"TextChange", "MouseWheel"}),
        field("TextFieldSecStart", 62, 137, 4, {"TextChange", "MouseWheel"}),
        row("Label", "Label10", labelProperties("Label10", {20, 873, 80, 20}, kLockLeftBottom, 27, "FFT Length:", false)),
        row("PopupMenu", "PopupMenuFftLength",
            // The design's seven rows (1024 to 65536); the pop-up's Open replaces them.
            popupMenuProperties("PopupMenuFftLength", {112, 872, 88, 20}, kLockLeftBottom, 19,
                                dsp::fftLengthRowTexts(7).join(QLatin1Char('\r')).toStdString()),
            {"Open"}),
        row("imSplitter", "ImSplitter1", splitterProperties("ImSplitter1", {374, 21, 5, 850}, 29), {"Paint", "Open"}),
        row("BevelButton", "BevelButtonMinus10s",
            bevelButtonProperties("BevelButtonMinus10s", {565, 10, 40, 22}, 24, {"-10", true, 0}), {"Action"}),
    };
}

}  // namespace mainwindowform
