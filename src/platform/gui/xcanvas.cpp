#include "platform/gui/xcanvas.h"

#include "platform/gui/guardedcall.h"
#include "platform/gui/inputmodifiers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
int64_t px(const QMouseEvent* e) { return e->position().toPoint().x(); }
int64_t py(const QMouseEvent* e) { return e->position().toPoint().y(); }
}  // namespace

XCanvas::XCanvas(QWidget* parent) : QWidget(parent), FormControl(this, this)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    events_.declare("Paint", onPaint);
    events_.declare("MouseDown", onMouseDown);
    events_.declare("MouseDrag", onMouseDrag);
    events_.declare("MouseUp", onMouseUp);
    events_.declare("MouseMove", onMouseMove);
    events_.declare("MouseExit", onMouseExit);
    events_.declare("MouseEnter", onMouseEnter);
    events_.declare("DoubleClick", onDoubleClick);
    events_.declare("MouseWheel", onMouseWheel);
}

void XCanvas::applyProperty(const PropertyEntry& e)
{
    if (e.name == "AllowFocus")
        setFocusPolicy(e.asBool() ? Qt::StrongFocus : Qt::NoFocus);
    else if (e.name == "Transparent")
        setAutoFillBackground(!e.asBool());
    else
        FormControl::applyProperty(e);
}

void XCanvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    paint(g);
}

void XCanvas::paint(QPainter& g) { fire("Canvas Paint", onPaint, g); }
bool XCanvas::mouseDown(int64_t x, int64_t y) { return fireFor("Canvas MouseDown", false, onMouseDown, x, y); }
void XCanvas::mouseDrag(int64_t x, int64_t y) { fire("Canvas MouseDrag", onMouseDrag, x, y); }
void XCanvas::mouseUp(int64_t x, int64_t y) { fire("Canvas MouseUp", onMouseUp, x, y); }
void XCanvas::mouseMove(int64_t x, int64_t y) { fire("Canvas MouseMove", onMouseMove, x, y); }
void XCanvas::mouseExit() { fire("Canvas MouseExit", onMouseExit); }
void XCanvas::doubleClick(int64_t x, int64_t y) { fire("Canvas DoubleClick", onDoubleClick, x, y); }

bool XCanvas::mouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy)
{
    return fireFor("Canvas MouseWheel", false, onMouseWheel, x, y, dx, dy);
}

void XCanvas::press(QMouseEvent* event)
{
    InputModifiers::record(event->modifiers(),
                           InputModifiers::isContextualClick(event->button(), event->modifiers()));
    pressTaken_ = mouseDown(px(event), py(event));
    // Accepted either way, so the canvas keeps the pointer grab for this press.
    event->accept();
}

void XCanvas::mousePressEvent(QMouseEvent* event)
{
    press(event);
}

void XCanvas::mouseMoveEvent(QMouseEvent* event)
{
    InputModifiers::record(event->modifiers());
    if (event->buttons() == Qt::NoButton)
        mouseMove(px(event), py(event));
    else if (pressTaken_)
        mouseDrag(px(event), py(event));
}

void XCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    InputModifiers::record(event->modifiers());
    if (pressTaken_ && event->buttons() == Qt::NoButton) {
        pressTaken_ = false;
        mouseUp(px(event), py(event));
    }
}

void XCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click only as this event.
    press(event);
    doubleClick(px(event), py(event));
}

void XCanvas::leaveEvent(QEvent*)
{
    mouseExit();
}

void XCanvas::enterEvent(QEnterEvent*)
{
    fire("Canvas MouseEnter", onMouseEnter);
}

void XCanvas::wheelEvent(QWheelEvent* event)
{
    InputModifiers::record(event->modifiers());
    const auto steps = wheel_.take(*event);
    const QPoint p = event->position().toPoint();
    if ((steps.dx != 0 || steps.dy != 0) && mouseWheel(p.x(), p.y(), steps.dx, steps.dy))
        event->accept();
    else
        event->ignore();
}
