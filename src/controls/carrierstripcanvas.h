#pragma once
// The carrier-spectrum strip: a canvas whose drawing and pointer handling
// come from its window's handlers; it holds the pointer and pan state those
// handlers share between events.
#include "platform/gui/propertytypes.h"
#include "platform/gui/xcanvas.h"

class CanvasCarrierSpectrumClass : public XCanvas {
    Q_OBJECT
public:
    explicit CanvasCarrierSpectrumClass(QWidget* parent = nullptr);
    void applyProperty(const PropertyEntry& entry) override;

    static PropertyTypes declaredTypes();

    static constexpr int64_t kNoCursor = -9999;

    int64_t mouseDownX = 0;         // x of the last press or drag step [pixels]
    int64_t spectrumCursorPos = 0;  // x of the pointer over the strip, kNoCursor when none
    int64_t mouseDownY = 0;         // y of the last press [pixels]
    int64_t xOffset = 0;            // horizontal pan [pixels]
};
