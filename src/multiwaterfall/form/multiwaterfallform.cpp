#include "multiwaterfall/form/multiwaterfallform.h"

#include "dsp/fftlengthrows.h"
#include "mainwindow/form/formrows.h"

namespace multiwaterfallform {

namespace {

using namespace mainform;

constexpr Locks kTopRight{false, true, true, false};

ControlDescription caption(const char* name, Frame f, int64_t tabIndex, const char* text)
{
    return row("Label", name, labelProperties(name, f, kTopRight, tabIndex, text, false));
}

ControlDescription readout(const char* name, Frame f, int64_t tabIndex, bool multiline = false)
{
    return row("Label", name, labelProperties(name, f, kTopRight, tabIndex, "-", false, {}, multiline));
}

ControlDescription field(const char* name, int64_t top, int64_t tabIndex, const char* text,
                         std::initializer_list<const char*> events = {})
{
    return row("TextField", name, textFieldProperties(name, {801, top, 80, 22}, tabIndex, {}, kNotAControlArray, kTopRight, text),
               events);
}

ControlDescription button(const char* name, Frame f, Locks l, int64_t tabIndex, const char* text, bool enabled)
{
    return row("PushButton", name, pushButtonProperties(name, f, l, tabIndex, text, enabled), {"Action"});
}

}  // namespace

CreationGroup group0()
{
    return {
        row("Listbox", "ListboxFiles",
            listboxProperties("ListboxFiles", {20, 20, 648, 388}, {true, true, true, true}, 0, {},
                              {.columnWidths = "50%,25%,35%",
                               .columnCount = 3,
                               .allowFocusRing = true,
                               .allowExpandableRows = false})),
        button("PushButtonAddFiles", {680, 20, 100, 20}, kTopRight, 1, "Add Files...", true),
        button("PushButtonClearFiles", {801, 20, 100, 20}, kTopRight, 2, "Clear Files", true),
        caption("Label1", {680, 52, 100, 20}, 3, "FFT Length:"),
        row("PopupMenu", "PopupMenuFftLength",
            popupMenuProperties("PopupMenuFftLength", {801, 51, 100, 20}, kTopRight, 4,
                                dsp::fftLengthRowTexts(dsp::kMultiFileFftRows).join(QLatin1Char('\r')).toStdString())),
        caption("Label2", {680, 150, 100, 19}, 5, "Image Width:"),
        caption("Label3", {680, 181, 100, 20}, 6, "Seconds/Line:"),
        field("TextFieldImageWidth", 148, 7, "2048", {"TextChange"}),
        field("TextFieldSecondsPerLine", 181, 8, "15", {"TextChange"}),
        caption("Label4", {680, 245, 100, 20}, 9, "Height:"),
        readout("LabelImageHeight", {801, 247, 100, 20}, 10),
        button("PushButtonProcess", {680, 388, 80, 20}, {false, false, true, true}, 11, "Process", false),
        readout("LabelNotes", {680, 301, 238, 75}, 12, true),
        readout("LabelFreqRange", {680, 269, 238, 20}, 13),
        caption("Label5", {680, 213, 100, 20}, 14, "Seconds:"),
        readout("LabelSeconds", {801, 213, 100, 20}, 15),
        row("Timer", "TimerProcessFiles", timerProperties(100, 0), {"Action"}),
        caption("Label6", {680, 84, 100, 20}, 16, "Min dB:"),
        caption("Label7", {680, 116, 100, 20}, 17, "Max dB:"),
        field("TextFieldMinDb", 83, 18, "-110"),
        field("TextFieldMaxDb", 115, 19, "-40"),
    };
}

}  // namespace multiwaterfallform
