// The chain list, the three buttons (Delete hidden) and the six summary labels.
#include "chain/form/chainwindowform.h"

#include "mainwindow/form/formrows.h"

namespace chainwindowform {

namespace {

using namespace mainform;

ControlDescription button(const char* name, Frame f, int64_t tabIndex, const char* caption, bool visible = true)
{
    return row("PushButton", name, pushButtonProperties(name, f, kLockLeftTop, tabIndex, caption, true, visible), {"Action"});
}

ControlDescription summary(const char* name, int64_t top, int64_t width, int64_t tabIndex)
{
    return row("Label", name, labelProperties(name, {593, top, width, 20}, kLockLeftTop, tabIndex, "Untitled", true));
}

}  // namespace

CreationGroup group0()
{
    const ListboxLook chainList{.columnWidths = "*,140,140,100,100,100",
                                .columnCount = 6,
                                .allowFocusRing = true,
                                .allowExpandableRows = false,
                                .hasHeader = true};
    return {
        row("Listbox", "Listbox1", listboxProperties("Listbox1", {20, 75, 840, 200}, kLockLeftTop, 0, {}, chainList),
            {"Open"}),
        button("PushButtonSelectFiles", {84, 302, 113, 20}, 1, "Select I/Q Files"),
        button("PushButtonWaterfall", {230, 302, 80, 20}, 2, "Waterfall"),
        summary("LabelCenterFreq", 287, 230, 3),
        summary("LabelSampleRate", 319, 230, 4),
        summary("LabelWordSize", 351, 230, 5),
        button("PushButtonDelete", {343, 302, 80, 20}, 6, "Delete", false),
        summary("LabelStartTime", 383, 238, 7),
        summary("LabelEndTime", 415, 250, 8),
        summary("LabelLengthSeconds", 440, 230, 9),
    };
}

}  // namespace chainwindowform
