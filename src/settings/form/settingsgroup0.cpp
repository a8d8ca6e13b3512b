// Controls 1-30: the tab panel, the Data Offsets page's captions and fields
// 0 to 9, the General page's first rows and the directory list.
#include "settings/form/settingsrows.h"

#include <array>

namespace settingsform {

namespace {

struct OffsetField {
    mainform::Frame frame;
    int64_t tabIndex;
    const char* caption;  // the caption control beside it
};

// Member i edits the data offset of format index i.
constexpr std::array<OffsetField, kOffsetFieldCount> kOffsetFields{{
    {{217, 67, 50, 22}, 1, "Label1"},    // Elad
    {{217, 99, 50, 22}, 2, "Label2"},    // KiwiSDR file browser
    {{217, 133, 50, 22}, 3, "Label3"},   // KiwiRecorder
    {{217, 167, 50, 22}, 4, "Label4"},   // Perseus
    {{217, 201, 50, 22}, 5, "Label5"},   // RFSpace
    {{217, 235, 50, 22}, 6, "Label6"},   // SDR Console, WAV and RF64
    {{217, 268, 50, 22}, 16, "Label7"},  // SDR#
    {{217, 300, 50, 22}, 17, "Label8"},  // SDR# baseband recorder
    {{217, 332, 50, 22}, 18, "Label9"},  // Studio1
    {{217, 364, 50, 22}, 19, "Label10"}, // Studio1 format 2
    {{217, 396, 50, 22}, 21, "Label14"}, // Linrad
    {{556, 67, 50, 22}, 23, "Label17"},  // SDR++
    {{556, 100, 50, 22}, 25, "Label18"}, // SDRconnect
}};

const OffsetField& offsetFieldAt(int64_t index)
{
    return kOffsetFields.at(static_cast<size_t>(index));
}

}  // namespace

std::string offsetFieldProperties(int64_t index)
{
    const OffsetField& f = offsetFieldAt(index);
    return mainform::textFieldProperties(kOffsetFieldName, f.frame, f.tabIndex, onPage(kDataOffsetsPage), index);
}

const char* offsetCaptionName(int64_t index)
{
    return offsetFieldAt(index).caption;
}

CreationGroup group0()
{
    using namespace mainform;
    const int64_t offsets = kDataOffsetsPage;
    const int64_t general = kGeneralPage;
    return {
        row("TabPanel", "TabPanel1",
            tabPanelProperties("TabPanel1", {20, 20, 628, 420}, {true, true, true, false}, 0,
                               joinRows({"General", "Data Offsets", "Demod Directories"}))),
        caption("Label1", offsets, {40, 68, 100, 20}, 0, "Elad:"),
        offsetField(0),
        offsetField(1),
        offsetField(2),
        offsetField(3),
        offsetField(4),
        offsetField(5),
        caption("Label2", offsets, {40, 100, 144, 20}, 7, "KiwiSDR File Browser:"),
        caption("Label3", offsets, {40, 134, 144, 20}, 8, "KiwiSDR KiwiRecorder:"),
        caption("Label4", offsets, {40, 167, 144, 20}, 9, "Perseus:"),
        caption("Label5", offsets, {40, 202, 144, 20}, 10, "RFSpace:"),
        caption("Label6", offsets, {40, 236, 144, 20}, 11, "SDR Console:"),
        caption("Label7", offsets, {40, 269, 100, 20}, 12, "SDR#"),
        caption("Label8", offsets, {40, 301, 165, 20}, 13, "SDR# Baseband Recorder:"),
        caption("Label9", offsets, {40, 333, 100, 20}, 14, "Studio1:"),
        caption("Label10", offsets, {40, 365, 165, 20}, 15, "SDRuno (Studio1 Type 2):"),
        offsetField(6),
        offsetField(7),
        offsetField(8),
        offsetField(9),
        row("CheckBox", "CheckBoxUpdateWhileLoading",
            checkBoxProperties("CheckBoxUpdateWhileLoading", {40, 58, 212, 20}, kLockLeftTop, 0,
                               "Update Waterfall while loading", onPage(general))),
        caption("Label11", general, {40, 90, 68, 20}, 1, "CW Tone:"),
        field("TextFieldCwToneHz", general, {152, 89, 60, 22}, 2),
        caption("Label12", general, {227, 90, 57, 20}, 3, "Hz"),
        row("Listbox", "Listbox1",
            listboxProperties("Listbox1", {40, 58, 588, 362}, kLockLeftTop, 0, onPage(kDirectoriesPage),
                              {.columnWidths = "1*,2*", .allowFocusRing = true, .allowExpandableRows = false}),
            {"ContextualMenuAction", "ConstructContextualMenu", "Open"}),
        row("PopupMenu", "PopupMenuFileType",
            popupMenuProperties("PopupMenuFileType", {152, 122, 364, 20}, kLockLeftTop, 4,
                                joinRows({"Auto", "Gqrx", "Perseus", "RF Space", "SDR Console", "SDR Console RF64",
                                          "SDR#", "SDR# Baseband Recorder", "Studio1", "Studio1 Format 2",
                                          "WinRadio", "Elad", "Linrad"}),
                                onPage(general))),
        caption("Label13", general, {40, 123, 100, 20}, 5, "I/Q File Format:"),
        row("CheckBox", "CheckBoxFileStartTimeInList",
            checkBoxProperties("CheckBoxFileStartTimeInList", {40, 154, 175, 20}, kLockLeftTop, 6,
                               "File Start Time In List", onPage(general))),
        caption("Label14", offsets, {40, 398, 100, 20}, 20, "Linrad:"),
    };
}

}  // namespace settingsform
