#pragma once
// Lets the menu's shortcuts win over a focused line edit's own bindings
// (Ctrl+E is "end of line" and Ctrl+Shift+Z "redo" in a QLineEdit under X11),
// as menu keys did on the original platform. Installed once on the
// application; it refuses the line edit's claim on the keys the menu owns,
// so the shortcut goes to the menu item.
#include <QObject>

class MenuShortcutFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
