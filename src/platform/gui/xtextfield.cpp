#include "platform/gui/xtextfield.h"

#include "platform/gui/guardedcall.h"
#include "platform/gui/controlsupport.h"
#include "platform/gui/textalignment.h"

#include <QWheelEvent>

XTextField::XTextField(QWidget* parent, int64_t index) : QLineEdit(parent), FormControl(this, this)
{
    setControlIndex(index);
    events_.declare("TextChange", onTextChange);
    events_.declare("MouseWheel", onMouseWheel);
    connect(this, &QLineEdit::textChanged, this, [this] { fire("TextField TextChange", onTextChange); });
}

void XTextField::applyProperty(const PropertyEntry& e)
{
    if (e.name == "Text")
        setText(QString::fromStdString(e.text));
    else if (e.name == "ReadOnly")
        setReadOnly(e.asBool());
    else if (e.name == "Password")
        setEchoMode(e.asBool() ? QLineEdit::Password : QLineEdit::Normal);
    else if (e.name == "TextAlignment")
        setAlignment(textAlignment(e.integer) | Qt::AlignVCenter);
    else if (e.name == "HasBorder")
        setFrame(e.asBool());
    else if (e.name == "MaximumCharactersAllowed" && e.integer > 0 && e.integer < 32767)
        setMaxLength(static_cast<int>(e.integer));
    else
        FormControl::applyProperty(e);
}

void XTextField::setText(const QString& text)
{
    QLineEdit::setText(text);
    setCursorPosition(0);
}

void XTextField::wheelEvent(QWheelEvent* event)
{
    wheelToSlot("TextField MouseWheel", wheel_, onMouseWheel, event);
}
