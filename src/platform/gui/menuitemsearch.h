#pragma once
// The item called `name` among `items` and, depth first, inside their menus;
// null when there is none.
#include <QAction>
#include <QMenu>

inline QAction* findMenuItem(const QList<QAction*>& items, const QString& name)
{
    for (QAction* item : items) {
        if (item->objectName() == name)
            return item;
        if (item->menu())
            if (QAction* found = findMenuItem(item->menu()->actions(), name))
                return found;
    }
    return nullptr;
}
