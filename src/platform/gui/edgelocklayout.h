#pragma once
// The one resize rule for every control of a window: when the window's
// content area changes size, a control locked to both opposite edges grows
// or shrinks with it along that axis; a control locked to the right (or
// bottom) edge only moves with that edge; otherwise it stays. Sizes never go
// below 0.
//
// Each control's geometry is kept as an anchor together with the content
// size it belongs to, and recomputed from it, so shrinking the window to its
// minimum and back loses nothing. When code moves or resizes a control (the
// splitter does), the control is re-anchored at its new place.
#include "platform/gui/edgelocks.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

class EdgeLockLayout : public QObject {
    Q_OBJECT
public:
    explicit EdgeLockLayout(QSize contentSize, QObject* parent = nullptr);

    // The content size the controls' current geometry belongs to.
    void setContentSize(QSize size) { content_ = size; }
    QSize contentSize() const { return content_; }

    void track(QWidget* control, EdgeLocks locks);
    void resizeContent(QSize newSize);

    // The geometry of a control with `anchor` at content size `from`, at content size `to`.
    static QRect place(QRect anchor, EdgeLocks locks, QSize from, QSize to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> widget;
        EdgeLocks locks;
        QRect anchor;
        QSize anchorContent;
    };
    std::vector<Entry> entries_;
    QSize content_;
    bool applying_ = false;
};
