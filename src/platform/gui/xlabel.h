#pragma once
// Label: plain text (a "<" in a path is not markup), one line unless Multiline.
#include "platform/gui/formcontrol.h"

#include <QLabel>

class XLabel : public QLabel, public FormControl {
    Q_OBJECT
public:
    explicit XLabel(QWidget* parent = nullptr);
    void applyProperty(const PropertyEntry& entry) override;
};
