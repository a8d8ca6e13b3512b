#pragma once
// The main window's 83 controls as the design gives them, in creation order:
// the reference every form test compares against.
#include <array>
#include <cstdint>

namespace expected {

struct Control {
    const char* name;
    const char* kind;
    int left, top, width, height;  // -1 for the timers, which have no place
    const char* locks;             // locked edges: L, T, R, B
    int tabIndex;                  // -1 for the timers
    const char* text;              // caption, label text or pop-up rows joined by '|'
    const char* events;            // bound events in binding order, space separated
};

inline constexpr std::array<Control, 83> kControls{{
    {"ListboxFileList", "Listbox", 20, 485, 352, 370, "LTB", 18, "", "ExpandRow CollapseRow Change CellClick"},
    {"CanvasWaterfall", "Canvas", 404, 66, 736, 771, "LTRB", 2, "",
     "Paint MouseWheel MouseDown MouseDrag MouseExit MouseMove Open DoubleClick"},
    {"Timer1", "Timer", -1, -1, -1, -1, "", -1, "", "Action"},
    {"ScrollBarVertical", "ScrollBar", 1140, 68, 15, 767, "TRB", 34, "", "ValueChanged MouseWheel"},
    {"CanvasFrequencyAxis", "Canvas", 384, 837, 786, 24, "LRB", 5, "", "Paint"},
    {"Label2", "Label", 20, 49, 25, 20, "LT", 6, "Max:", ""},
    {"Label3", "Label", 20, 81, 25, 20, "LT", 7, "Min:", ""},
    {"Label4", "Label", 20, 138, 38, 20, "LT", 8, "Time:", ""},
    {"Label5", "Label", 155, 138, 22, 20, "LT", 9, "to:", ""},
    {"Label6", "Label", 20, 172, 30, 20, "LT", 10, "Freq:", ""},
    {"Label7", "Label", 155, 172, 26, 20, "LT", 11, "to:", ""},
    {"Label8", "Label", 150, 206, 35, 20, "LT", 12, "PBT:", ""},
    {"Label9", "Label", 20, 237, 43, 20, "LT", 13, "Volume:", ""},
    {"LabelPlaybackTime", "Label", 20, 111, 319, 20, "LT", 14, "Untitled", ""},
    {"LabelSignalLevel", "Label", 159, 20, 67, 20, "LT", 15, "Untitled", ""},
    {"PopupMenuMode", "PopupMenu", 20, 204, 80, 20, "LT", 8, "AM|SAM|NFM|WFM|USB|LSB|CWU|CWL|None", ""},
    {"SoundOutputPopupMenu", "PopupMenu", 20, 267, 247, 20, "LT", 11, "", "Change"},
    {"ProgressBarSignalMeter", "ProgressBar", 20, 20, 117, 20, "LT", 18, "", ""},
    {"OutputVolumeSlider", "Slider", 75, 238, 192, 23, "LT", 10, "", "ValueChanged MouseWheel"},
    {"TextFieldDemodEnd", "TextField", 189, 171, 80, 22, "LT", 7, "", "TextChange MouseWheel"},
    {"TextFieldDemodStart", "TextField", 62, 171, 80, 22, "LT", 6, "", "TextChange MouseWheel"},
    {"TextFieldMaxDb", "TextField", 57, 48, 80, 22, "LT", 0, "", "MouseWheel TextChange"},
    {"TextFieldMinDb", "TextField", 58, 82, 80, 22, "LT", 2, "", "MouseWheel TextChange"},
    {"TextFieldPBT", "TextField", 189, 205, 80, 22, "LT", 9, "", ""},
    {"TextFieldSecEnd", "TextField", 187, 136, 80, 22, "LT", 5, "", "TextChange MouseWheel"},
    {"TextFieldSecStart", "TextField", 62, 137, 80, 22, "LT", 4, "", "TextChange MouseWheel"},
    {"Label10", "Label", 20, 873, 80, 20, "LB", 27, "FFT Length:", ""},
    {"PopupMenuFftLength", "PopupMenu", 112, 872, 88, 20, "LB", 19, "1024|2048|4096|8192|16384|32768|65536", "Open"},
    {"ImSplitter1", "imSplitter", 374, 21, 5, 850, "LT", 29, "", "Paint Open"},
    {"BevelButtonMinus10s", "BevelButton", 565, 10, 40, 22, "LT", 24, "-10", "Action"},
    {"BevelButtonMinus30s", "BevelButton", 513, 10, 40, 22, "LT", 23, "-30", "Action"},
    {"BevelButtonMinus5m", "BevelButton", 409, 10, 40, 22, "LT", 21, "-5m", "Action"},
    {"BevelButtonMinus60s", "BevelButton", 461, 10, 40, 22, "LT", 22, "-60", "Action"},
    {"BevelButtonPause", "BevelButton", 679, 10, 50, 22, "LT", 26, "Pause", "Action"},
    {"BevelButtonPlay", "BevelButton", 617, 10, 50, 22, "LT", 25, "Play", "Action"},
    {"BevelButtonPlus10s", "BevelButton", 741, 10, 40, 22, "LT", 27, "+10", "Action"},
    {"BevelButtonPlus30s", "BevelButton", 793, 10, 40, 22, "LT", 28, "+30", "Action"},
    {"BevelButtonPlus5m", "BevelButton", 897, 10, 40, 22, "LT", 30, "+5m", "Action"},
    {"BevelButtonPlus60s", "BevelButton", 845, 10, 40, 22, "LT", 29, "+60", "Action"},
    {"BevelButtonDemod", "BevelButton", 1120, 10, 60, 22, "LT", 33, "Demod", "Action MouseDown"},
    {"BevelButtonLoop", "BevelButton", 949, 10, 50, 22, "LT", 31, "Loop", ""},
    {"BevelButtonTimestampedDemod", "BevelButton", 1011, 10, 97, 22, "LT", 32, "Timestamped", "Action MouseDown"},
    {"SliderDbMax", "Slider", 179, 52, 176, 23, "LT", 1, "", "ValueChanged MouseWheel"},
    {"SliderDbMin", "Slider", 179, 84, 176, 23, "LT", 3, "", "ValueChanged MouseWheel"},
    {"CheckBoxPlayNextFile", "CheckBox", 258, 873, 114, 20, "LB", 20, "Play Next File", ""},
    {"Label12", "Label", 150, 50, 20, 20, "LT", 47, "dB", ""},
    {"Label13", "Label", 150, 83, 20, 20, "LT", 48, "dB", ""},
    {"DisclosureTriangle1", "DisclosureTriangle", 20, 299, 18, 18, "LT", 49, "", "Action"},
    {"CheckBoxAgc", "CheckBox", 20, 321, 100, 20, "LT", 12, "AGC On", "Action"},
    {"CheckboxAgcHang", "CheckBox", 189, 321, 100, 20, "LT", 13, "Use Hang", "Action"},
    {"SliderAgcDecay", "Slider", 100, 345, 200, 23, "LT", 14, "", "ValueChanged MouseWheel"},
    {"SliderAgcThreshold", "Slider", 100, 380, 200, 23, "LT", 15, "", "ValueChanged MouseWheel"},
    {"SliderAgcSlope", "Slider", 100, 415, 200, 23, "LT", 16, "", "ValueChanged MouseWheel"},
    {"SliderAgcManual", "Slider", 100, 450, 200, 23, "LT", 17, "", "ValueChanged MouseWheel"},
    {"LabelAgcDecay", "Label", 312, 345, 60, 20, "LT", 56, "Untitled", ""},
    {"LabelAgcThreshold", "Label", 312, 380, 60, 20, "LT", 57, "Untitled", ""},
    {"LabelAgcSlope", "Label", 312, 415, 60, 20, "LT", 58, "Untitled", ""},
    {"LabelAgcManual", "Label", 312, 450, 60, 20, "LT", 59, "Untitled", ""},
    {"LabelAgcDecay1", "Label", 20, 345, 60, 20, "LT", 60, "Decay:", ""},
    {"LabelAgcThreshold1", "Label", 20, 380, 65, 20, "LT", 61, "Threshold:", ""},
    {"LabelAgcSlope1", "Label", 20, 415, 60, 20, "LT", 62, "Slope:", ""},
    {"LabelAgcManual1", "Label", 20, 450, 60, 20, "LT", 63, "Manual:", ""},
    {"Label1z", "Label", 438, 873, 100, 20, "LB", 64, "Untitled", ""},
    {"Timer2", "Timer", -1, -1, -1, -1, "", -1, "", "Action"},
    {"Label1", "Label", 279, 174, 60, 20, "LT", 65, "kHz", ""},
    {"Label14", "Label", 279, 138, 70, 20, "LT", 66, "seconds", ""},
    {"Label15", "Label", 409, 44, 59, 20, "LT", 67, "Nearest:", ""},
    {"PopupMenuNearestkHz", "PopupMenu", 470, 43, 80, 20, "LT", 68, "Free|0.1 kHz|0.5 kHz|1 kHz|5 kHz|10 kHz", ""},
    {"Label16", "Label", 561, 44, 36, 20, "LT", 69, "BW:", ""},
    {"TextFieldDefaultBandwidth", "TextField", 593, 43, 50, 22, "LT", 70, "", ""},
    {"Label17", "Label", 655, 44, 35, 20, "LT", 71, "Sec:", ""},
    {"TextFieldDefaultSeconds", "TextField", 694, 43, 50, 22, "LT", 72, "", ""},
    {"BevelButtonDown1kHz", "BevelButton", 765, 43, 30, 22, "LT", 73, "-1", "Action"},
    {"BevelButtonDownPoint5kHz", "BevelButton", 805, 43, 30, 22, "LT", 74, "-.5", "Action"},
    {"BevelButtonDownPoint1kHz", "BevelButton", 845, 43, 30, 22, "LT", 75, "-.1", "Action"},
    {"BevelButtonUpPoint1kHz", "BevelButton", 885, 43, 30, 22, "LT", 76, "+.1", "Action"},
    {"BevelButtonUpPoint5kHz", "BevelButton", 925, 43, 30, 22, "LT", 77, "+.5", "Action"},
    {"BevelButtonUp1kHz", "BevelButton", 965, 43, 30, 22, "LT", 78, "+1", "Action"},
    {"CanvasButton1", "MyCanvasAsBezelButtonClass", 1010, 43, 30, 22, "LT", 83, "", "Paint MouseDown MouseUp"},
    {"CanvasButton2", "MyCanvasAsBezelButtonClass", 1090, 43, 30, 22, "LT", 84, "", "Paint MouseDown MouseUp"},
    {"CanvasButton3", "MyCanvasAsBezelButtonClass", 1130, 43, 30, 22, "LT", 85, "", "Paint MouseDown MouseUp"},
    {"CanvasButton4", "MyCanvasAsBezelButtonClass", 1050, 43, 30, 22, "LT", 86, "", "Paint MouseDown MouseUp"},
    {"CanvasCarrierSpectrum", "CanvasCarrierSpectrumClass", 1182, 0, 10, 65, "LTR", 87, "",
     "Paint MouseMove MouseExit MouseDown MouseDrag Open"},
}};

// Value, range and steps of the controls that hold a number.
struct Range {
    const char* name;
    int64_t value, minimum, maximum;
};

inline constexpr std::array<Range, 9> kRanges{{
    {"ScrollBarVertical", 0, 0, 100},
    {"ProgressBarSignalMeter", 0, 0, 130},
    {"OutputVolumeSlider", 0, 0, 1000},
    {"SliderDbMax", -80, -200, 20},
    {"SliderDbMin", -100, -200, 20},
    {"SliderAgcDecay", 100, 20, 5000},
    {"SliderAgcThreshold", -100, -160, 0},
    {"SliderAgcSlope", 0, 0, 400},
    {"SliderAgcManual", 0, 0, 100},
}};

struct TimerPeriod {
    const char* name;
    int periodMs;
};

inline constexpr std::array<TimerPeriod, 2> kTimers{{{"Timer1", 250}, {"Timer2", 1000}}};

}  // namespace expected
