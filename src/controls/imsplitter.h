#pragma once
// The program's own splitter: a canvas that stands between two groups of
// controls. Here it holds its design properties and offers its events; how a
// drag moves it and the controls registered with it, and how it docks, is
// built on top of these.
#include "platform/gui/propertytypes.h"
#include "platform/gui/xcanvas.h"

class imSplitter : public XCanvas {
    Q_OBJECT
public:
    explicit imSplitter(QWidget* parent = nullptr);
    void applyProperty(const PropertyEntry& entry) override;

    // The canvas's property names plus the splitter's own.
    static PropertyTypes declaredTypes();

    // A move that would put Left (Top when horizontal) below MinBeforeArea,
    // or beyond the window's extent minus MinAfterArea, is refused [pixels].
    int64_t MinBeforeArea = 0;
    int64_t MinAfterArea = 0;
    // When true the splitter fills its area with BackColor (0x00RRGGBB,
    // alpha byte 0 = opaque) before raising Paint.
    bool HasBackColor = false;
    uint32_t BackColor = 0x00C0C0C0;
    // Held; no docking rule consults them.
    bool DockBefore = true;
    bool DockAfter = true;
    // On release, an undocked splitter closer than this to an end docks there [pixels].
    int64_t DockBeforeSize = 40;
    int64_t DockAfterSize = 40;
    // On a double-click: 1 docks at the before side, 2 at the after side, else nothing.
    int64_t DoubleClickAction = 0;

protected:
    void paint(QPainter& g) override;

    events::Plain onSplitterMoved;
    events::Plain onDocked;
    events::Plain onUndocked;
};
