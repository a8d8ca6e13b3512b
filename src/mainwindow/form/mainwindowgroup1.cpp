// Controls 31-60: the transport row's bevel buttons, the two dB sliders with
// their unit labels, Play Next File and the AGC panel (disclosure triangle,
// AGC and hang switches, four parameter sliders, value and caption labels).
#include "mainwindow/form/formrows.h"
#include "mainwindow/form/mainwindowform.h"

namespace mainform {

namespace {

constexpr int64_t kTransportTop = 10;

ControlDescription transport(const char* name, int64_t left, int64_t width, int64_t tabIndex, BevelButtonLook look,
                             std::initializer_list<const char*> events)
{
    return row("BevelButton", name, bevelButtonProperties(name, {left, kTransportTop, width, 22}, tabIndex, look),
               events);
}

ControlDescription seek(const char* name, int64_t left, int64_t tabIndex, const char* caption)
{
    return transport(name, left, 40, tabIndex, {.caption = caption, .enabled = true, .buttonStyle = 0}, {"Action"});
}

ControlDescription slider(const char* name, Frame f, int64_t tabIndex, SliderRange r)
{
    return row("Slider", name, sliderProperties(name, f, tabIndex, r), {"ValueChanged", "MouseWheel"});
}

ControlDescription agcSlider(const char* name, int64_t top, int64_t tabIndex, SliderRange r)
{
    return slider(name, {100, top, 200, 23}, tabIndex, r);
}

// Labels of this group are transparent.
ControlDescription label(const char* name, Frame f, int64_t tabIndex, const char* text)
{
    return row("Label", name, labelProperties(name, f, kLockLeftTop, tabIndex, text, true));
}

}  // namespace

}  // namespace mainform

namespace mainwindowform {

CreationGroup group1()
{
    using namespace mainform;
    return {
        seek("BevelButtonMinus30s", 513, 23, "-30"),
        seek("BevelButtonMinus5m", 409, 21, "-5m"),
        seek("BevelButtonMinus60s", 461, 22, "-60"),
        transport("BevelButtonPause", 679, 50, 26, {.caption = "Pause", .enabled = false, .buttonStyle = 1}, {"Action"}),
        transport("BevelButtonPlay", 617, 50, 25, {.caption = "Play", .enabled = true, .buttonStyle = 1}, {"Action"}),
        seek("BevelButtonPlus10s", 741, 27, "+10"),
        seek("BevelButtonPlus30s", 793, 28, "+30"),
        seek("BevelButtonPlus5m", 897, 30, "+5m"),
        seek("BevelButtonPlus60s", 845, 29, "+60"),
        transport("BevelButtonDemod", 1120, 60, 33, {.caption = "Demod", .enabled = true, .buttonStyle = 0},
                  {"Action", "MouseDown"}),
        transport("BevelButtonLoop", 949, 50, 31, {.caption = "Loop", .enabled = true, .buttonStyle = 1}, {}),
        transport("BevelButtonTimestampedDemod", 1011, 97, 32,
                  {.caption = "Timestamped", .enabled = true, .buttonStyle = 0}, {"Action", "MouseDown"}),
        slider("SliderDbMax", {179, 52, 176, 23}, 1, {-80, -200, 20}),
        slider("SliderDbMin", {179, 84, 176, 23}, 3, {-100, -200, 20}),
        row("CheckBox", "CheckBoxPlayNextFile",
            checkBoxProperties("CheckBoxPlayNextFile", {258, 873, 114, 20}, kLockLeftBottom, 20, "Play Next File")),
        label("Label12", {150, 50, 20, 20}, 47, "dB"),
        label("Label13", {150, 83, 20, 20}, 48, "dB"),
        row("DisclosureTriangle", "DisclosureTriangle1", disclosureTriangleProperties({20, 299, 18, 18}, 49),
            {"Action"}),
        row("CheckBox", "CheckBoxAgc", checkBoxProperties("CheckBoxAgc", {20, 321, 100, 20}, kLockLeftTop, 12, "AGC On"),
            {"Action"}),
        row("CheckBox", "CheckboxAgcHang",
            checkBoxProperties("CheckboxAgcHang", {189, 321, 100, 20}, kLockLeftTop, 13, "Use Hang"), {"Action"}),
        agcSlider("SliderAgcDecay", 345, 14, {100, 20, 5000}),
        agcSlider("SliderAgcThreshold", 380, 15, {-100, -160, 0}),
        agcSlider("SliderAgcSlope", 415, 16, {0, 0, 400}),
        agcSlider("SliderAgcManual", 450, 17, {0, 0, 100}),
        label("LabelAgcDecay", {312, 345, 60, 20}, 56, "Untitled"),
        label("LabelAgcThreshold", {312, 380, 60, 20}, 57, "Untitled"),
        label("LabelAgcSlope", {312, 415, 60, 20}, 58, "Untitled"),
        label("LabelAgcManual", {312, 450, 60, 20}, 59, "Untitled"),
        label("LabelAgcDecay1", {20, 345, 60, 20}, 60, "Decay:"),
        label("LabelAgcThreshold1", {20, 380, 65, 20}, 61, "Threshold:"),
    };
}

}  // namespace mainwindowform
