#pragma once
// Disclosure triangle: an arrow that is open (down) or closed (right). Action
// follows a user's click, after the state has changed.
#include "platform/gui/formcontrol.h"

#include <QToolButton>

class XDisclosureTriangle : public QToolButton, public FormControl {
    Q_OBJECT
public:
    explicit XDisclosureTriangle(QWidget* parent = nullptr);
    void applyProperty(const PropertyEntry& entry) override;

    bool value() const { return isChecked(); }
    void setValue(bool open) { setChecked(open); }

private:
    void showState(bool open);
    events::Plain onAction;
};
