#pragma once
// Shows a contextual menu of plain texts at a screen position and returns
// the index of the chosen one (-1 when none is chosen). An empty list shows
// nothing. Injectable like Dialogs, for tests.
#include <QPoint>
#include <QStringList>

class ContextMenuPresenter {
public:
    virtual ~ContextMenuPresenter() = default;
    virtual int choose(const QStringList& items, const QPoint& globalPos) = 0;

    static ContextMenuPresenter& current();
    static ContextMenuPresenter* install(ContextMenuPresenter* presenter);
};
