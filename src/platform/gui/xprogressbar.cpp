#include "platform/gui/xprogressbar.h"

#include "platform/gui/controlsupport.h"

#include <cmath>

XProgressBar::XProgressBar(QWidget* parent) : QProgressBar(parent), FormControl(this, this)
{
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

void XProgressBar::beginProperties()
{
    design_.begin();
}

void XProgressBar::applyProperty(const PropertyEntry& e)
{
    if (collectDesignRange(design_, e))
        return;
    if (e.name == "Indeterminate") {
        if (e.asBool())
            setRange(0, 0);
    } else {
        FormControl::applyProperty(e);
    }
}

void XProgressBar::endProperties()
{
    applyDesignRange(*this, design_);
}

void XProgressBar::setValue64(int64_t v)
{
    setValue(clampToIntRange(std::clamp<int64_t>(v, minimum(), maximum())));
}

void XProgressBar::setValueD(double v)
{
    if (std::isnan(v))
        return;
    const double clamped = std::clamp(v, double(minimum()), double(maximum()));
    setValue(static_cast<int>(std::trunc(clamped)));
}

void XProgressBar::setMinimum64(int64_t v)
{
    setMinimum(clampToIntRange(v));
}

void XProgressBar::setMaximum64(int64_t v)
{
    setMaximum(clampToIntRange(v));
}
