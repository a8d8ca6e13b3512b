#pragma once
// Every keyboard shortcut of the menu bar in one table: the bar's own
// notation ("Cmd+Shift+Z") and the key that stands for it here. Cmd is Ctrl;
// "Cmd+Control+digit" has no faithful form on Linux (both would be Ctrl) and
// becomes Ctrl+Alt+digit.
#include <QKeySequence>
#include <QList>
#include <QString>

namespace shortcuts {

// The key for a shortcut text of the bar; empty for "" and unknown texts.
QKeySequence keySequence(const QString& barNotation);

// Keys that belong to the menu even while a text field has the focus (a
// focused line edit would otherwise keep Ctrl+E, Ctrl+Shift+Z, ... for its
// own editing). The standard editing keys (Ctrl+A/C/V/X/Z) stay the field's.
bool menuWinsOverTextField(const QKeySequence& key);

// Every shortcut text of the table, in table order.
QList<QString> allBarNotations();

}
