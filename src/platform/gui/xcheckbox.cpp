#include "platform/gui/xcheckbox.h"

#include "platform/gui/guardedcall.h"

XCheckBox::XCheckBox(QWidget* parent) : QCheckBox(parent), FormControl(this, this)
{
    events_.declare("Action", onAction);
    connect(this, &QCheckBox::toggled, this, [this] { fire("CheckBox Action", onAction); });
}

void XCheckBox::applyProperty(const PropertyEntry& e)
{
    if (e.name == "Caption")
        setText(QString::fromStdString(e.text));
    else if (e.name == "Value")
        setChecked(e.asBool());
    else if (e.name == "VisualState")
        setChecked(e.integer == 1);
    else
        FormControl::applyProperty(e);
}
