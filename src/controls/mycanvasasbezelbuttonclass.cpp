#include "controls/mycanvasasbezelbuttonclass.h"

#include "platform/gui/kindregistry.h"

MyCanvasAsBezelButtonClass::MyCanvasAsBezelButtonClass(QWidget* parent) : XCanvas(parent) {}

PropertyTypes MyCanvasAsBezelButtonClass::declaredTypes()
{
    return KindRegistry::shared().typesOf("Canvas").with({{"isDown", PropertyType::Boolean}});
}

void MyCanvasAsBezelButtonClass::applyProperty(const PropertyEntry& e)
{
    if (e.name == "isDown")
        isDown = e.asBool();
    else
        XCanvas::applyProperty(e);
}
