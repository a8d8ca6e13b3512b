#include "platform/gui/xdisclosuretriangle.h"

#include "platform/gui/guardedcall.h"

XDisclosureTriangle::XDisclosureTriangle(QWidget* parent) : QToolButton(parent), FormControl(this, this)
{
    setCheckable(true);
    setAutoRaise(true);
    showState(false);
    events_.declare("Action", onAction);
    connect(this, &QToolButton::toggled, this, [this](bool open) { showState(open); });
    connect(this, &QToolButton::clicked, this, [this] { fire("DisclosureTriangle Action", onAction); });
}

void XDisclosureTriangle::applyProperty(const PropertyEntry& e)
{
    if (e.name == "Value")
        setChecked(e.asBool());
    else
        FormControl::applyProperty(e);
}

void XDisclosureTriangle::showState(bool open)
{
    setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
}
