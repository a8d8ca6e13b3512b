#include "menus/menushortcutfilter.h"

#include "menus/shortcuts.h"

#include <QKeyEvent>
#include <QLineEdit>

bool MenuShortcutFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !qobject_cast<QLineEdit*>(watched))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    if (!shortcuts::menuWinsOverTextField(pressed))
        return false;
    // Unaccepted and not delivered: the shortcut map then runs the menu item.
    event->ignore();
    return true;
}
