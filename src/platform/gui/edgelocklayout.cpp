#include "platform/gui/edgelocklayout.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// One axis: start and length of the control, for a window grown by `delta`.
void placeAxis(int& start, int& length, bool lockStart, bool lockEnd, int delta)
{
    if (lockStart && lockEnd)
        length = std::max(0, length + delta);
    else if (lockEnd)
        start += delta;
}

}  // namespace

EdgeLockLayout::EdgeLockLayout(QSize contentSize, QObject* parent) : QObject(parent), content_(contentSize) {}

QRect EdgeLockLayout::place(QRect anchor, EdgeLocks locks, QSize from, QSize to)
{
    int x = anchor.x(), y = anchor.y(), w = anchor.width(), h = anchor.height();
    placeAxis(x, w, locks.left, locks.right, to.width() - from.width());
    placeAxis(y, h, locks.top, locks.bottom, to.height() - from.height());
    return QRect(x, y, w, h);
}

void EdgeLockLayout::track(QWidget* control, EdgeLocks locks)
{
    if (!control)
        return;
    entries_.push_back(Entry{control, locks, control->geometry(), content_});
    control->installEventFilter(this);
}

void EdgeLockLayout::resizeContent(QSize newSize)
{
    content_ = newSize;
    applying_ = true;
    for (const Entry& e : entries_)
        if (e.widget)
            e.widget->setGeometry(place(e.anchor, e.locks, e.anchorContent, newSize));
    applying_ = false;
}

bool EdgeLockLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (!applying_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        for (Entry& e : entries_) {
            if (e.widget != watched)
                continue;
            // Moved by code: its new place belongs to the current content size.
            const QRect now = e.widget->geometry();
            if (now != place(e.anchor, e.locks, e.anchorContent, content_)) {
                e.anchor = now;
                e.anchorContent = content_;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
