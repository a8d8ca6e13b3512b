#include "controls/imsplitter.h"

#include "controls/controlcolor.h"
#include "platform/gui/kindregistry.h"

#include <QPainter>

imSplitter::imSplitter(QWidget* parent) : XCanvas(parent)
{
    events_.declare("SplitterMoved", onSplitterMoved);
    events_.declare("Docked", onDocked);
    events_.declare("Undocked", onUndocked);
}

PropertyTypes imSplitter::declaredTypes()
{
    return KindRegistry::shared().typesOf("Canvas").with({
        {"MinBeforeArea", PropertyType::Integer},
        {"MinAfterArea", PropertyType::Integer},
        {"HasBackColor", PropertyType::Boolean},
        {"BackColor", PropertyType::Color},
        {"DockBefore", PropertyType::Boolean},
        {"DockBeforeSize", PropertyType::Integer},
        {"DockAfter", PropertyType::Boolean},
        {"DockAfterSize", PropertyType::Integer},
        {"DoubleClickAction", PropertyType::Integer},
    });
}

void imSplitter::applyProperty(const PropertyEntry& e)
{
    if (e.name == "MinBeforeArea")
        MinBeforeArea = e.asInteger();
    else if (e.name == "MinAfterArea")
        MinAfterArea = e.asInteger();
    else if (e.name == "HasBackColor")
        HasBackColor = e.asBool();
    else if (e.name == "BackColor")
        BackColor = e.color;
    else if (e.name == "DockBefore")
        DockBefore = e.asBool();
    else if (e.name == "DockBeforeSize")
        DockBeforeSize = e.asInteger();
    else if (e.name == "DockAfter")
        DockAfter = e.asBool();
    else if (e.name == "DockAfterSize")
        DockAfterSize = e.asInteger();
    else if (e.name == "DoubleClickAction")
        DoubleClickAction = e.asInteger();
    else
        XCanvas::applyProperty(e);
}

void imSplitter::paint(QPainter& g)
{
    if (HasBackColor)
        g.fillRect(rect(), controlColor(BackColor));
    XCanvas::paint(g);
}
