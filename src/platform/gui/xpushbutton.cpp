#include "platform/gui/xpushbutton.h"

#include "platform/gui/guardedcall.h"

XPushButton::XPushButton(QWidget* parent) : QPushButton(parent), FormControl(this, this)
{
    setAutoDefault(false);
    setDefault(false);
    events_.declare("Action", onAction);
    connect(this, &QPushButton::clicked, this, [this] { fire("PushButton Action", onAction); });
}

void XPushButton::applyProperty(const PropertyEntry& e)
{
    if (e.name == "Caption")
        setText(QString::fromStdString(e.text));
    else
        FormControl::applyProperty(e);
}
