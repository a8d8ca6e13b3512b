#include "controls/splittermotion.h"

void SplitterMotion::open()
{
    horizontal_ = bar_.height() < bar_.width();
    dockedPosition_ = NotDocked;
}

void SplitterMotion::AddControl(SplitterTarget* c, bool beforeSide)
{
    (beforeSide ? before_ : after_).push_back(c);
}

void SplitterMotion::AddControlNoResize(SplitterTarget* c, bool beforeSide)
{
    (beforeSide ? beforeNoResize_ : afterNoResize_).push_back(c);
}

void SplitterMotion::mouseDown()
{
    lastX_ = around_.mouseX();
    lastY_ = around_.mouseY();
}

void SplitterMotion::mouseUp()
{
    if (docked_)
        return;
    const int64_t pos = horizontal_ ? bar_.top() : bar_.left();
    const int64_t extent = horizontal_ ? around_.windowHeight() : around_.windowWidth();
    if (pos < DockBeforeSize)
        Dock(true);
    else if (pos > extent - DockAfterSize)
        Dock(false);
}

void SplitterMotion::doubleClick()
{
    if (docked_)
        return;
    if (DoubleClickAction == 1)
        Dock(true);
    else if (DoubleClickAction == 2)
        Dock(false);
}

void SplitterMotion::MoveSplitter(int64_t deltaX, int64_t deltaY)
{
    const int64_t mx = around_.mouseX(), my = around_.mouseY();
    if (deltaX == 0)
        deltaX = mx - lastX_;
    if (deltaY == 0) {
        deltaY = my - lastY_;
        if (deltaX == 0 && deltaY == 0)
            return;
    }
    const int64_t extent = horizontal_ ? around_.windowHeight() : around_.windowWidth();
    const int64_t moved = horizontal_ ? bar_.top() + deltaY : bar_.left() + deltaX;
    if (moved > extent - MinAfterArea || moved < MinBeforeArea)
        return;
    if (horizontal_)
        bar_.setTop(moved);
    else
        bar_.setLeft(moved);

    if (onSplitterMoved)
        onSplitterMoved(bar_.left(), bar_.top());
    lastX_ = around_.mouseX();
    lastY_ = around_.mouseY();
    if (docked_) {
        docked_ = false;
        if (dockedPosition_ == DockedAfter && onUndocked)
            onUndocked(false);
        else if (dockedPosition_ == DockedBefore && onUndocked)
            onUndocked(true);
        dockedPosition_ = NotDocked;
    }

    const int64_t delta = horizontal_ ? deltaY : deltaX;
    adjust(before_, false, +1, delta);
    adjust(beforeNoResize_, true, 0, delta);
    adjust(after_, true, -1, delta);
    adjust(afterNoResize_, true, 0, delta);
}

// Moves the near edge (when `move`) and then changes the size by
// resizeSign * delta, along the bar's axis.
void SplitterMotion::adjust(const std::vector<SplitterTarget*>& list, bool move, int resizeSign, int64_t delta)
{
    for (size_t i = 0; i < list.size(); ++i) {
        SplitterTarget* c = list[i];
        if (!c)
            continue;
        if (horizontal_) {
            if (move)
                c->setTop(c->top() + delta);
            if (resizeSign != 0)
                c->setHeight(c->height() + resizeSign * delta);
        } else {
            if (move)
                c->setLeft(c->left() + delta);
            if (resizeSign != 0)
                c->setWidth(c->width() + resizeSign * delta);
        }
    }
}

void SplitterMotion::Dock(bool beforeSide)
{
    if (docked_)
        return;
    if (horizontal_) {
        const int64_t target = beforeSide ? MinBeforeArea : around_.windowHeight() - MinAfterArea;
        MoveSplitter(0, target - bar_.top());
    } else {
        const int64_t target = beforeSide ? MinBeforeArea : around_.windowWidth() - MinAfterArea;
        MoveSplitter(target - bar_.left(), 0);
    }
    docked_ = true;
    dockedPosition_ = beforeSide ? DockedBefore : DockedAfter;
    if (onDocked)
        onDocked(beforeSide);
}
