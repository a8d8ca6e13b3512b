#pragma once
// What the AGC panels of the main window and the batch window share: the six
// controls read as one set, the value labels' texts, and the wheel rule of
// their sliders (one unit per wheel step, reversed by the invert setting).
#include <QString>

#include <cstdint>

class XCheckBox;
class XLabel;
class XSlider;

namespace agcpanel {

struct Values {
    bool agcOn = false, hangOn = false;
    double thresholdDb = 0, manualDb = 0;
    double slopeDb = 0; // the slope slider counts tenths of a dB
    double decayMs = 0;
};

struct Controls {
    XCheckBox& agc;
    XCheckBox& hang;
    XSlider& threshold;
    XSlider& manual;
    XSlider& slope;
    XSlider& decay;
    XLabel& thresholdLabel;
    XLabel& manualLabel;
    XLabel& slopeLabel;
    XLabel& decayLabel;
};

Values read(const Controls& c);
// Sends the set to libsolkat (slope in whole dB, the fraction dropped), then
// shows it: the labels change only once the library has taken it.
void apply(const Controls& c);
// "-100 dB", "5.5 dB", "250 ms".
void show(const Controls& c, const Values& v);
// The wheel rule; false: the wheel event is not taken.
bool moveSliderByWheel(XSlider& slider, int64_t deltaY);
// The text a number gets where no mask is given (0.1 x 3 shows as 0.3).
QString plainNumber(double v);

}
