#pragma once
// Scroll bar (vertical when taller than wide). ValueChanged follows every
// change of the value, also one made by code. A negative maximum below the
// minimum gives the range [m, m]; a later maximum at or above the minimum
// brings the design minimum back (Qt alone would keep the negative minimum).
// The wheel goes to MouseWheel only.
#include "platform/gui/designrange.h"
#include "platform/gui/formcontrol.h"
#include "platform/gui/wheeladapter.h"

#include <QScrollBar>

class XScrollBar : public QScrollBar, public FormControl {
    Q_OBJECT
public:
    explicit XScrollBar(QWidget* parent = nullptr);
    void beginProperties() override;
    void applyProperty(const PropertyEntry& entry) override;
    void endProperties() override;

    int64_t value64() const { return value(); }
    void setValue64(int64_t v);
    int64_t minimum64() const { return minimum_; }
    int64_t maximum64() const { return maximum(); }
    void setMinimum64(int64_t v);
    void setMaximum64(int64_t v);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    events::Plain onValueChanged;
    events::MouseWheel onMouseWheel;
    WheelAdapter wheel_;
    DesignRange design_;
    int minimum_ = 0;  // the minimum asked for, kept while a negative maximum overrides it
};
