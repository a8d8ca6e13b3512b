#include "platform/gui/xslider.h"

#include "platform/gui/controlsupport.h"

XSlider::XSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent), FormControl(this, this)
{
    setTracking(true);
    events_.declare("ValueChanged", onValueChanged);
    events_.declare("MouseWheel", onMouseWheel);
    connect(this, &QSlider::valueChanged, this, [this] { fire("Slider ValueChanged", onValueChanged); });
}

void XSlider::beginProperties()
{
    design_.begin();
}

void XSlider::applyProperty(const PropertyEntry& e)
{
    if (collectDesignRange(design_, e))
        return;
    if (applySliderSteps(*this, e))
        return;
    if (e.name == "TickMarkStyle")
        setTickPosition(e.integer == 0 ? QSlider::NoTicks : QSlider::TicksBelow);
    else
        FormControl::applyProperty(e);
}

void XSlider::endProperties()
{
    if (height() > width())
        setOrientation(Qt::Vertical);
    applyDesignRange(*this, design_);
}

void XSlider::setValue64(int64_t v)
{
    setValue(clampToIntRange(std::clamp<int64_t>(v, minimum(), maximum())));
}

void XSlider::setMinimum64(int64_t v)
{
    setMinimum(clampToIntRange(v));
}

void XSlider::setMaximum64(int64_t v)
{
    setMaximum(clampToIntRange(v));
}

void XSlider::wheelEvent(QWheelEvent* event)
{
    wheelToSlot("Slider MouseWheel", wheel_, onMouseWheel, event);
}
