#pragma once
// Check box. Action follows every change of the mark, also one made by code.
#include "platform/gui/formcontrol.h"

#include <QCheckBox>

class XCheckBox : public QCheckBox, public FormControl {
    Q_OBJECT
public:
    explicit XCheckBox(QWidget* parent = nullptr);
    void applyProperty(const PropertyEntry& entry) override;

    bool value() const { return isChecked(); }
    void setValue(bool v) { setChecked(v); }
    QString caption() const { return text(); }

private:
    events::Plain onAction;
};
