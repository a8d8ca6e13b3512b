#include "platform/gui/xbevelbutton.h"

#include "platform/gui/guardedcall.h"
#include "platform/gui/inputmodifiers.h"

#include <QMouseEvent>

XBevelButton::XBevelButton(QWidget* parent) : QPushButton(parent), FormControl(this, this)
{
    setAutoDefault(false);
    setDefault(false);
    events_.declare("Action", onAction);
    events_.declare("MouseDown", onMouseDown);
    connect(this, &QPushButton::clicked, this, [this] { fire("BevelButton Action", onAction); });
}

void XBevelButton::applyProperty(const PropertyEntry& e)
{
    if (e.name == "Caption")
        setText(QString::fromStdString(e.text));
    else if (e.name == "ButtonStyle")
        setCheckable(e.integer == 1);
    else if (e.name == "Value")
        setChecked(e.asBool());
    else
        FormControl::applyProperty(e);
}

void XBevelButton::mousePressEvent(QMouseEvent* event)
{
    const bool contextual = InputModifiers::isContextualClick(event->button(), event->modifiers());
    InputModifiers::record(event->modifiers(), contextual);
    const QPoint p = event->position().toPoint();
    if (fireFor("BevelButton MouseDown", false, onMouseDown, int64_t(p.x()), int64_t(p.y()))) {
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}
