#pragma once
// A canvas used as a small push button: its face and its reaction to the
// mouse come from the handlers its window binds; it only holds whether it is
// drawn pressed.
#include "platform/gui/propertytypes.h"
#include "platform/gui/xcanvas.h"

class MyCanvasAsBezelButtonClass : public XCanvas {
    Q_OBJECT
public:
    explicit MyCanvasAsBezelButtonClass(QWidget* parent = nullptr);
    void applyProperty(const PropertyEntry& entry) override;

    static PropertyTypes declaredTypes();

    bool isDown = false;  // drawn pressed
};
