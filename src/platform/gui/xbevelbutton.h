#pragma once
// Bevel button: a push button, a toggle when ButtonStyle is 1. Action follows
// a user's click only (after a toggle has flipped); setting Value or Enabled
// from code raises nothing. MouseDown sees left and right presses first; a
// handler returning true takes the press, and no Action follows.
#include "platform/gui/formcontrol.h"

#include <QPushButton>

class XBevelButton : public QPushButton, public FormControl {
    Q_OBJECT
public:
    explicit XBevelButton(QWidget* parent = nullptr);
    void applyProperty(const PropertyEntry& entry) override;

    bool value() const { return isChecked(); }
    void setValue(bool down) { setChecked(down); }
    QString caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    events::Plain onAction;
    events::MouseDown onMouseDown;
};
