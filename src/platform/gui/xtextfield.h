#pragma once
// Text field: one line of free text. TextChange follows every change of the
// text, also one made by code (and only when the text really changes). The
// wheel goes to MouseWheel and no further. A member of a control array gets
// its index before anything else.
//
// Key sequences owned by the menu bar win over the field's own bindings
// (Ctrl+E, Ctrl+Shift+Z): the menu layer installs the test with
// setMenuShortcutTest.
#include "platform/gui/formcontrol.h"
#include "platform/gui/wheeladapter.h"

#include <QKeySequence>
#include <QLineEdit>

#include <functional>

class XTextField : public QLineEdit, public FormControl {
    Q_OBJECT
public:
    explicit XTextField(QWidget* parent = nullptr, int64_t index = kNotAControlArray);
    void applyProperty(const PropertyEntry& entry) override;

    QString text() const { return QLineEdit::text(); }
    void setText(const QString& t) { QLineEdit::setText(t); }

    static void setMenuShortcutTest(std::function<bool(const QKeySequence&)> ownedByMenu);

protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    events::Plain onTextChange;
    events::MouseWheel onMouseWheel;
    WheelAdapter wheel_;
};
