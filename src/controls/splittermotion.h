#pragma once
// How a splitter bar moves and docks, apart from its widget: the bar's own
// place is a SplitterTarget, its window's size and the pointer come from its
// Surroundings; the controls it carries are SplitterTargets in four lists. A vertical bar (not lower than
// wide) moves left and right, a horizontal one up and down.
//
// A move is accepted only while the bar's near edge stays within
// [MinBeforeArea, window extent - MinAfterArea]; a refused move changes
// nothing (no clamping). Docking moves the bar to one limit and marks it
// docked there; any accepted move undocks it.
#include "controls/splittertarget.h"

#include <cstdint>
#include <functional>
#include <vector>

class SplitterMotion {
public:
    enum imSplitterIs : int64_t { DockedBefore = 0, DockedAfter = 1, NotDocked = 2 };

    class Surroundings {
    public:
        virtual ~Surroundings() = default;
        virtual int64_t windowWidth() const = 0;
        virtual int64_t windowHeight() const = 0;
        virtual int64_t mouseX() const = 0;  // global pointer position
        virtual int64_t mouseY() const = 0;
    };

    // The bar only moves; its size is never changed here.
    SplitterMotion(SplitterTarget& bar, const Surroundings& around) : bar_(bar), around_(around) {}

    // Design values (the window's form sets them before the bar opens).
    int64_t MinBeforeArea = 0;
    int64_t MinAfterArea = 0;
    int64_t DockBeforeSize = 40;
    int64_t DockAfterSize = 40;
    int64_t DoubleClickAction = 0;

    // Events raised to the holder.
    std::function<void(int64_t x, int64_t y)> onSplitterMoved;
    std::function<void(bool beforeSide)> onDocked;
    std::function<void(bool beforeSide)> onUndocked;

    // Fixes the orientation from the bar's size; the bar is not docked.
    void open();
    bool isHorizontal() const { return horizontal_; }
    bool IsDocked() const { return docked_; }
    imSplitterIs IsDockedPosition() const { return dockedPosition_; }

    // Targets are referenced, never owned; a target may stand in several lists.
    void AddControl(SplitterTarget* c, bool beforeSide);
    void AddControlNoResize(SplitterTarget* c, bool beforeSide);

    // The mouse cycle.
    void mouseDown();
    void mouseDrag() { MoveSplitter(0, 0); }
    void mouseUp();
    void doubleClick();

    // A zero delta stands for the pointer's movement on that axis since the
    // last press or accepted move.
    void MoveSplitter(int64_t deltaX, int64_t deltaY);
    void Dock(bool beforeSide);

private:
    void adjust(const std::vector<SplitterTarget*>& list, bool move, int resizeSign, int64_t delta);

    SplitterTarget& bar_;
    const Surroundings& around_;
    int64_t lastX_ = 0, lastY_ = 0;
    bool horizontal_ = false;
    bool docked_ = false;
    imSplitterIs dockedPosition_ = DockedBefore;
    std::vector<SplitterTarget*> before_, beforeNoResize_, after_, afterNoResize_;
};
