#include "platform/gui/xscrollbar.h"

#include "platform/gui/controlsupport.h"

XScrollBar::XScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent), FormControl(this, this)
{
    setTracking(true);
    setRange(0, 100);
    events_.declare("ValueChanged", onValueChanged);
    events_.declare("MouseWheel", onMouseWheel);
    connect(this, &QScrollBar::valueChanged, this,
            [this] { fire("ScrollBar ValueChanged", onValueChanged); });
}

void XScrollBar::beginProperties()
{
    design_.begin();
}

void XScrollBar::applyProperty(const PropertyEntry& e)
{
    if (collectDesignRange(design_, e))
        return;
    if (!applySliderSteps(*this, e))
        FormControl::applyProperty(e);
}

void XScrollBar::endProperties()
{
    setOrientation(width() > height() ? Qt::Horizontal : Qt::Vertical);
    applyDesignRange(*this, design_);
}

void XScrollBar::setValue64(int64_t v)
{
    setValue(clampToIntRange(std::clamp<int64_t>(v, minimum(), maximum())));
}

void XScrollBar::setMinimum64(int64_t v)
{
    minimum_ = clampToIntRange(v);
    setRange(minimum_, std::max(minimum_, maximum()));
}

void XScrollBar::setMaximum64(int64_t v)
{
    const int m = clampToIntRange(v);
    if (m < minimum_)
        setRange(m, m);
    else
        setRange(minimum_, m);
}

void XScrollBar::wheelEvent(QWheelEvent* event)
{
    wheelToSlot("ScrollBar MouseWheel", wheel_, onMouseWheel, event);
}
