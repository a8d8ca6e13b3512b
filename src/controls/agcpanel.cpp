#include "controls/agcpanel.h"

#include "mainwindow/wheelpolarity.h"
#include "dsp/solkatcalls.h"
#include "platform/gui/xcheckbox.h"
#include "platform/gui/xlabel.h"
#include "platform/gui/xslider.h"

namespace agcpanel {

QString plainNumber(double v)
{
    return QString::number(v, 'g', 15);
}

Values read(const Controls& c)
{
    Values v;
    v.thresholdDb = double(c.threshold.value64());
    v.manualDb = double(c.manual.value64());
    v.slopeDb = double(c.slope.value64()) * 0.1;
    v.decayMs = double(c.decay.value64());
    v.agcOn = c.agc.value();
    v.hangOn = c.hang.value();
    return v;
}

void show(const Controls& c, const Values& v)
{
    c.thresholdLabel.setText(plainNumber(v.thresholdDb) + " dB");
    c.manualLabel.setText(plainNumber(v.manualDb) + " dB");
    c.slopeLabel.setText(plainNumber(v.slopeDb) + " dB");
    c.decayLabel.setText(plainNumber(v.decayMs) + " ms");
}

void apply(const Controls& c)
{
    const Values v = read(c);
    dsp::SetAgcParameters(v.agcOn ? 1 : 0, v.hangOn ? 1 : 0, int64_t(v.thresholdDb), int64_t(v.manualDb),
                          int64_t(v.slopeDb), int64_t(v.decayMs));
    show(c, v);
}

bool moveSliderByWheel(XSlider& slider, int64_t deltaY)
{
    slider.setValue64(slider.value64() + (wheelInverted() ? -deltaY : deltaY));
    return false;
}

}
