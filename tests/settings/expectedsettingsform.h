#pragma once
// The Settings window's 41 controls as the design gives them, in creation
// order: the reference the form tests compare against.
#include <array>
#include <cstdint>

namespace expectedsettings {

constexpr int64_t kNoIndex = -2147483648LL;

struct Control {
    const char* name;
    int64_t index;     // control-array index, or kNoIndex
    const char* kind;  // as registered
    int page;          // TabPanelIndex: 0 on the window, 1 General, 2 Data Offsets, 3 Demod Directories
    int left, top, width, height;
    const char* locks;  // locked edges: L, T, R, B
    int tabIndex;
    const char* text;  // caption, label text or pop-up rows joined by '|'
};

inline constexpr const char* kField = "WindowPreferences.TextField1";

inline constexpr std::array<Control, 41> kControls{{
    {"TabPanel1", kNoIndex, "TabPanel", 0, 20, 20, 628, 420, "LTR", 0, "General|Data Offsets|Demod Directories"},
    {"Label1", kNoIndex, "Label", 2, 40, 68, 100, 20, "LT", 0, "Elad:"},
    {"TextField1", 0, kField, 2, 217, 67, 50, 22, "LT", 1, ""},
    {"TextField1", 1, kField, 2, 217, 99, 50, 22, "LT", 2, ""},
    {"TextField1", 2, kField, 2, 217, 133, 50, 22, "LT", 3, ""},
    {"TextField1", 3, kField, 2, 217, 167, 50, 22, "LT", 4, ""},
    {"TextField1", 4, kField, 2, 217, 201, 50, 22, "LT", 5, ""},
    {"TextField1", 5, kField, 2, 217, 235, 50, 22, "LT", 6, ""},
    {"Label2", kNoIndex, "Label", 2, 40, 100, 144, 20, "LT", 7, "KiwiSDR File Browser:"},
    {"Label3", kNoIndex, "Label", 2, 40, 134, 144, 20, "LT", 8, "KiwiSDR KiwiRecorder:"},
    {"Label4", kNoIndex, "Label", 2, 40, 167, 144, 20, "LT", 9, "Perseus:"},
    {"Label5", kNoIndex, "Label", 2, 40, 202, 144, 20, "LT", 10, "RFSpace:"},
    {"Label6", kNoIndex, "Label", 2, 40, 236, 144, 20, "LT", 11, "SDR Console:"},
    {"Label7", kNoIndex, "Label", 2, 40, 269, 100, 20, "LT", 12, "SDR#"},
    {"Label8", kNoIndex, "Label", 2, 40, 301, 165, 20, "LT", 13, "SDR# Baseband Recorder:"},
    {"Label9", kNoIndex, "Label", 2, 40, 333, 100, 20, "LT", 14, "Studio1:"},
    {"Label10", kNoIndex, "Label", 2, 40, 365, 165, 20, "LT", 15, "SDRuno (Studio1 Type 2):"},
    {"TextField1", 6, kField, 2, 217, 268, 50, 22, "LT", 16, ""},
    {"TextField1", 7, kField, 2, 217, 300, 50, 22, "LT", 17, ""},
    {"TextField1", 8, kField, 2, 217, 332, 50, 22, "LT", 18, ""},
    {"TextField1", 9, kField, 2, 217, 364, 50, 22, "LT", 19, ""},
    {"CheckBoxUpdateWhileLoading", kNoIndex, "CheckBox", 1, 40, 58, 212, 20, "LT", 0, "Update Waterfall while loading"},
    {"Label11", kNoIndex, "Label", 1, 40, 90, 68, 20, "LT", 1, "CW Tone:"},
    {"TextFieldCwToneHz", kNoIndex, "TextField", 1, 152, 89, 60, 22, "LT", 2, ""},
    {"Label12", kNoIndex, "Label", 1, 227, 90, 57, 20, "LT", 3, "Hz"},
    {"Listbox1", kNoIndex, "Listbox", 3, 40, 58, 588, 362, "LT", 0, ""},
    {"PopupMenuFileType", kNoIndex, "PopupMenu", 1, 152, 122, 364, 20, "LT", 4,
     "Auto|Gqrx|Perseus|RF Space|SDR Console|SDR Console RF64|SDR#|SDR# Baseband Recorder|Studio1|"
     "Studio1 Format 2|WinRadio|Elad|Linrad"},
    {"Label13", kNoIndex, "Label", 1, 40, 123, 100, 20, "LT", 5, "I/Q File Format:"},
    {"CheckBoxFileStartTimeInList", kNoIndex, "CheckBox", 1, 40, 154, 175, 20, "LT", 6, "File Start Time In List"},
    {"Label14", kNoIndex, "Label", 2, 40, 398, 100, 20, "LT", 20, "Linrad:"},
    {"TextField1", 10, kField, 2, 217, 396, 50, 22, "LT", 21, ""},
    {"TextFieldBandwidthPercent", kNoIndex, "TextField", 1, 126, 185, 50, 22, "LT", 7, ""},
    {"Label15", kNoIndex, "Label", 1, 40, 186, 74, 20, "LT", 8, "Bandwidth:"},
    {"Label16", kNoIndex, "Label", 1, 188, 186, 212, 20, "LT", 9, "% of sample rate (blank=default)"},
    {"Label17", kNoIndex, "Label", 2, 397, 68, 100, 20, "LT", 22, "SDR++:"},
    {"TextField1", 11, kField, 2, 556, 67, 50, 22, "LT", 23, ""},
    {"Label18", kNoIndex, "Label", 2, 397, 101, 100, 20, "LT", 24, "sdrConnect:"},
    {"TextField1", 12, kField, 2, 556, 100, 50, 22, "LT", 25, ""},
    {"Label19", kNoIndex, "Label", 1, 40, 219, 82, 20, "LT", 10, "UTC Offset:"},
    {"TextFieldUtcOffset", kNoIndex, "TextField", 1, 126, 218, 50, 22, "LT", 11, ""},
    {"Label20", kNoIndex, "Label", 1, 188, 219, 100, 20, "LT", 12, "hours"},
}};

}  // namespace expectedsettings
