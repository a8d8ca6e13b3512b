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
    if (e.name == "LineStep")
        setSingleStep(clampToIntRange(e.integer));
    else if (e.name == "PageStep")
        setPageStep(clampToIntRange(e.integer));
    else if (e.name == "AllowLiveScrolling")
        setTracking(e.asBool());
    else if (e.name == "TickMarkStyle")
        setTickPosition(e.integer == 0 ? QSlider::NoTicks : QSlider::TicksBelow);
    else
        FormControl::applyProperty(e);
}

void XSlider::endProperties()
{
    design_.collecting = false;
    if (height() > width())
        setOrientation(Qt::Vertical);
    if (design_.minimum)
        setMinimum64(*design_.minimum);
    if (design_.maximum)
        setMaximum64(*design_.maximum);
    if (design_.value)
        setValue64(*design_.value);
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
