#pragma once
// The program's own splitter: a canvas that stands between two groups of
// controls. Dragging it moves it within its limits and moves and resizes
// the controls registered with it; it docks at either limit (SplitterMotion
// holds the rules). Its orientation is fixed once its design values are in.
#include "controls/formcontroltarget.h"
#include "controls/splittermotion.h"
#include "platform/gui/propertytypes.h"
#include "platform/gui/xcanvas.h"

#include <memory>
#include <vector>

class imSplitter : public XCanvas {
    Q_OBJECT
public:
    explicit imSplitter(QWidget* parent = nullptr);
    ~imSplitter() override;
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

    // Registers a control of the same window: resized with the before side
    // (true) or moved and resized with the after side (false), or, without
    // resizing, moved with that side.
    void AddControl(FormControl* c, bool beforeSide);
    void AddControlNoResize(FormControl* c, bool beforeSide);
    void MoveSplitter(int64_t deltaX, int64_t deltaY)
    {
        syncSettings();
        motion_.MoveSplitter(deltaX, deltaY);
    }
    void Dock(bool beforeSide)
    {
        syncSettings();
        motion_.Dock(beforeSide);
    }
    bool IsDocked() const { return motion_.IsDocked(); }
    SplitterMotion::imSplitterIs IsDockedPosition() const { return motion_.IsDockedPosition(); }
    bool IsHorizontalSplitter() const { return motion_.isHorizontal(); }

protected:
    void paint(QPainter& g) override;
    void endProperties() override;
    bool mouseDown(int64_t x, int64_t y) override;
    void mouseDrag(int64_t x, int64_t y) override;
    void mouseUp(int64_t x, int64_t y) override;
    void doubleClick(int64_t x, int64_t y) override;

    events::Position onSplitterMoved;
    events::Side onDocked;
    events::Side onUndocked;

private:
    class Surroundings;
    void syncSettings();
    std::unique_ptr<Surroundings> around_;
    FormControlTarget self_;  // the bar itself
    SplitterMotion motion_;
    std::vector<std::unique_ptr<SplitterTarget>> targets_;
};
