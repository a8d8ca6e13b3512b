// Controls 61-83: the last two AGC captions, the UI-lock readout, Timer2, the
// unit captions, the tuning-defaults row, the six frequency step buttons, the
// four canvas buttons and the carrier-spectrum strip.
#include "mainwindow/form/formrows.h"
#include "mainwindow/form/mainwindowform.h"

namespace mainform {

namespace {

ControlDescription label(const char* name, Frame f, Locks l, int64_t tabIndex, const char* text, bool transparent)
{
    return row("Label", name, labelProperties(name, f, l, tabIndex, text, transparent));
}

ControlDescription caption(const char* name, Frame f, int64_t tabIndex, const char* text)
{
    return label(name, f, kLockLeftTop, tabIndex, text, false);
}

ControlDescription step(const char* name, int64_t left, int64_t tabIndex, const char* caption)
{
    return row("BevelButton", name, bevelButtonProperties(name, {left, 43, 30, 22}, tabIndex, {caption, true, 0}),
               {"Action"});
}

ControlDescription canvasButton(const char* name, int64_t left, int64_t tabIndex)
{
    return row("MyCanvasAsBezelButtonClass", name, canvasButtonProperties(name, {left, 43, 30, 22}, tabIndex),
               {"Paint", "MouseDown", "MouseUp"});
}

}  // namespace

}  // namespace mainform

namespace mainwindowform {

CreationGroup group2()
{
    using namespace mainform;
    return {
        label("LabelAgcSlope1", {20, 415, 60, 20}, kLockLeftTop, 62, "Slope:", true),
        label("LabelAgcManual1", {20, 450, 60, 20}, kLockLeftTop, 63, "Manual:", true),
        label("Label1z", {438, 873, 100, 20}, kLockLeftBottom, 64, "Untitled", false),
        row("Timer", "Timer2", timerProperties(1000), {"Action"}),
        caption("Label1", {279, 174, 60, 20}, 65, "kHz"),
        caption("Label14", {279, 138, 70, 20}, 66, "seconds"),
        caption("Label15", {409, 44, 59, 20}, 67, "Nearest:"),
        row("PopupMenu", "PopupMenuNearestkHz",
            popupMenuProperties("PopupMenuNearestkHz", {470, 43, 80, 20}, kLockLeftTop, 68,
                                joinRows({"Free", "0.1 kHz", "0.5 kHz", "1 kHz", "5 kHz", "10 kHz"}))),
        caption("Label16", {561, 44, 36, 20}, 69, "BW:"),
        row("TextField", "TextFieldDefaultBandwidth", textFieldProperties("TextFieldDefaultBandwidth", {593, 43, 50, 22}, 70)),
        caption("Label17", {655, 44, 35, 20}, 71, "Sec:"),
        row("TextField", "TextFieldDefaultSeconds", textFieldProperties("TextFieldDefaultSeconds", {694, 43, 50, 22}, 72)),
        step("BevelButtonDown1kHz", 765, 73, "-1"),
        step("BevelButtonDownPoint5kHz", 805, 74, "-.5"),
        step("BevelButtonDownPoint1kHz", 845, 75, "-.1"),
        step("BevelButtonUpPoint1kHz", 885, 76, "+.1"),
        step("BevelButtonUpPoint5kHz", 925, 77, "+.5"),
        step("BevelButtonUp1kHz", 965, 78, "+1"),
        canvasButton("CanvasButton1", 1010, 83),
        canvasButton("CanvasButton2", 1090, 84),
        canvasButton("CanvasButton3", 1130, 85),
        canvasButton("CanvasButton4", 1050, 86),
        row("CanvasCarrierSpectrumClass", "CanvasCarrierSpectrum",
            carrierSpectrumProperties("CanvasCarrierSpectrum", {1182, 0, 10, 65}, {true, true, true, false}, 87),
            {"Paint", "MouseMove", "MouseExit", "MouseDown", "MouseDrag", "Open"}),
    };
}

}  // namespace mainwindowform
