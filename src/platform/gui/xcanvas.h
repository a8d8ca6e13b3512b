#pragma once
// Canvas: a control that draws itself through its Paint handler and reports
// the pointer. The program's own canvas controls (splitter, canvas buttons,
// spectrum strip) derive from it and register their kinds by name.
//
// MouseDown returning true takes the press: MouseDrag (pointer moved with the
// button held) and MouseUp of that press follow; false drops them. MouseMove
// is the pointer moving with no button held. A double click first runs the
// MouseDown path for its second press, then DoubleClick. MouseWheel returning
// false lets the wheel event go on to the parent.
//
// invalidate() asks for a repaint later; refresh() repaints at once.
#include "platform/gui/formcontrol.h"
#include "platform/gui/wheeladapter.h"

#include <QWidget>

class XCanvas : public QWidget, public FormControl {
    Q_OBJECT
public:
    explicit XCanvas(QWidget* parent = nullptr);
    void applyProperty(const PropertyEntry& entry) override;

    void invalidate() { update(); }
    void invalidate(const QRect& r) { update(r); }
    void refresh() { repaint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // The steps a subclass may extend; each raises the event's handler.
    virtual void paint(QPainter& g);
    virtual bool mouseDown(int64_t x, int64_t y);
    virtual void mouseDrag(int64_t x, int64_t y);
    virtual void mouseUp(int64_t x, int64_t y);
    virtual void mouseMove(int64_t x, int64_t y);
    virtual void mouseExit();
    virtual void doubleClick(int64_t x, int64_t y);
    virtual bool mouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy);

    events::Paint onPaint;
    events::MouseDown onMouseDown;
    events::MousePoint onMouseDrag;
    events::MousePoint onMouseUp;
    events::MousePoint onMouseMove;
    events::Plain onMouseExit;
    events::Plain onMouseEnter;
    events::MousePoint onDoubleClick;
    events::MouseWheel onMouseWheel;

private:
    void press(QMouseEvent* event);
    WheelAdapter wheel_;
    bool pressTaken_ = false;
};
