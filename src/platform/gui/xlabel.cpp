#include "platform/gui/xlabel.h"

#include "platform/gui/textalignment.h"

XLabel::XLabel(QWidget* parent) : QLabel(parent), FormControl(this, this)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void XLabel::applyProperty(const PropertyEntry& e)
{
    if (e.name == "Text")
        setText(QString::fromStdString(e.text));
    else if (e.name == "Multiline")
        setWordWrap(e.asBool());
    else if (e.name == "TextAlignment")
        setAlignment(textAlignment(e.integer) | Qt::AlignTop);
    else if (e.name == "Selectable")
        setTextInteractionFlags(e.asBool() ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    else
        FormControl::applyProperty(e);
}
