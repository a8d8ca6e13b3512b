// The batch window's controls: the recording tree on the left; the job's
// progress, the demodulation fields, the AGC panel and "Start" in the middle;
// the entry list with "Start All", "Abort" and "Clear" on the right; three
// timers.
#include "batch/form/windowdemodfilesform.h"

#include "mainwindow/form/formrows.h"

namespace {

using namespace mainform;

constexpr Locks kLockLeftTopBottom{true, true, false, true};

ControlDescription label(const char* name, Frame f, int64_t tabIndex, const char* text, bool multiline = false)
{
    return row("Label", name, labelProperties(name, f, kLockLeftTop, tabIndex, text, true, {}, multiline));
}

ControlDescription textField(const char* name, Frame f, int64_t tabIndex, std::initializer_list<const char*> events)
{
    return row("TextField", name, textFieldProperties(name, f, tabIndex), events);
}

ControlDescription agcSlider(const char* name, int64_t top, int64_t tabIndex, SliderRange r)
{
    return row("Slider", name, sliderProperties(name, {476, top, 200, 23}, tabIndex, r), {"ValueChanged", "MouseWheel"});
}

ControlDescription button(const char* name, Frame f, int64_t tabIndex, const char* caption)
{
    return row("PushButton", name, pushButtonProperties(name, f, kLockLeftTop, tabIndex, caption, true), {"Action"});
}

ControlDescription timer(const char* name, int64_t periodMs, int64_t runMode)
{
    return row("Timer", name, timerProperties(periodMs, runMode), {"Action"});
}

}

namespace windowdemodfilesform {

CreationGroup group0()
{
    const ListboxLook tree{.rowSelectionType = 1, .requiresSelection = true};
    const ListboxLook entries{.columnCount = 4, .allowExpandableRows = false, .hasHeader = true};
    return {
        row("Listbox", "ListboxFileList",
            listboxProperties("ListboxFileList", {20, 20, 352, 860}, kLockLeftTopBottom, 0, {}, tree),
            {"ExpandRow", "CollapseRow", "Change", "CellClick"}),
        textField("TextFieldPBT", {565, 164, 80, 22}, 1, {}),
        textField("TextFieldDemodStart", {438, 130, 80, 22}, 2, {"TextChange", "MouseWheel"}),
        textField("TextFieldDemodEnd", {565, 132, 80, 22}, 3, {"TextChange", "MouseWheel"}),
        row("PopupMenu", "PopupMenuMode",
            popupMenuProperties("PopupMenuMode", {396, 163, 80, 20}, kLockLeftTop, 4,
                                joinRows({"AM", "SAM", "NFM", "WFM", "USB", "LSB", "CWU", "CWL", "None"}))),
        label("Label8", {526, 165, 35, 20}, 5, "PBT:"),
        label("Label7", {531, 131, 26, 20}, 6, "to:"),
        label("Label6", {396, 131, 30, 20}, 7, "Freq:"),
        label("Label4", {655, 133, 60, 20}, 8, "kHz"),
        label("LabelAgcDecay", {695, 222, 60, 20}, 13, "-"),
        label("LabelAgcManual", {695, 327, 60, 20}, 14, "-"),
        label("LabelAgcSlope", {695, 292, 60, 20}, 15, "-"),
        label("LabelAgcThreshold", {695, 257, 60, 20}, 16, "-"),
        agcSlider("SliderAgcThreshold", 257, 17, {-100, -160, 0}),
        agcSlider("SliderAgcSlope", 292, 18, {0, 0, 400}),
        agcSlider("SliderAgcManual", 327, 19, {0, 0, 100}),
        agcSlider("SliderAgcDecay", 222, 20, {100, 20, 5000}),
        label("LabelAgcThreshold1", {396, 257, 65, 20}, 21, "Threshold:"),
        label("LabelAgcSlope1", {396, 292, 60, 20}, 22, "Slope:"),
        label("LabelAgcManual1", {396, 327, 60, 20}, 23, "Manual:"),
        label("LabelAgcDecay1", {396, 222, 60, 20}, 24, "Decay:"),
        row("CheckBox", "CheckboxAgcHang",
            checkBoxProperties("CheckboxAgcHang", {565, 198, 100, 20}, kLockLeftTop, 25, "Use Hang"), {"Action"}),
        row("CheckBox", "CheckBoxAgc", checkBoxProperties("CheckBoxAgc", {396, 198, 100, 20}, kLockLeftTop, 26, "AGC On"),
            {"Action"}),
        button("PushButton1", {384, 359, 80, 20}, 27, "Start"),
        label("Label9", {396, 52, 772, 20}, 28, "-"),
        row("ProgressBar", "ProgressBar1", progressBarProperties("ProgressBar1", {396, 20, 590, 20}, kLockLeftTop, 29, 100)),
        timer("Timer1", 200, 0),
        timer("Timer2", 500, 2),
        row("Listbox", "Listbox2", listboxProperties("Listbox2", {775, 130, 405, 336}, kLockLeftTop, 30, {}, entries),
            {"ConstructContextualMenu", "ContextualMenuAction"}),
        button("PushButton2", {775, 478, 80, 20}, 31, "Start All"),
        button("PushButton3", {876, 478, 80, 20}, 32, "Abort"),
        button("PushButton4", {1100, 478, 80, 20}, 33, "Clear"),
        label("Label2", {396, 84, 772, 20}, 34, "-"),
        label("Label10", {384, 391, 371, 165}, 35, "-", true),
        label("Label1", {775, 510, 405, 20}, 36, "-"),
        timer("Timer3", 2000, 2),
    };
}

}
