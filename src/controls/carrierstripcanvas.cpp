#include "controls/carrierstripcanvas.h"

#include "platform/gui/kindregistry.h"

CanvasCarrierSpectrumClass::CanvasCarrierSpectrumClass(QWidget* parent) : XCanvas(parent) {}

PropertyTypes CanvasCarrierSpectrumClass::declaredTypes()
{
    return KindRegistry::shared().typesOf("Canvas").with({
        {"mouseDownX", PropertyType::Integer},
        {"spectrumCursorPos", PropertyType::Integer},
        {"mouseDownY", PropertyType::Integer},
        {"xOffset", PropertyType::Integer},
    });
}

void CanvasCarrierSpectrumClass::applyProperty(const PropertyEntry& e)
{
    if (e.name == "mouseDownX")
        mouseDownX = e.asInteger();
    else if (e.name == "spectrumCursorPos")
        spectrumCursorPos = e.asInteger();
    else if (e.name == "mouseDownY")
        mouseDownY = e.asInteger();
    else if (e.name == "xOffset")
        xOffset = e.asInteger();
    else
        XCanvas::applyProperty(e);
}
