#pragma once
// Push button: Action on a user's click. Never the window's default or
// cancel button, so Return and Escape press nothing.
#include "platform/gui/formcontrol.h"

#include <QPushButton>

class XPushButton : public QPushButton, public FormControl {
    Q_OBJECT
public:
    explicit XPushButton(QWidget* parent = nullptr);
    void applyProperty(const PropertyEntry& entry) override;

    QString caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }

private:
    events::Plain onAction;
};
