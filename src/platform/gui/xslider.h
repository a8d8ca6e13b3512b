#pragma once
// Slider (horizontal unless taller than wide). ValueChanged follows every
// change of the value, also one made by code; the value stays inside the
// range. The wheel goes to MouseWheel only: Qt's own wheel step would add to
// the handler's.
#include "platform/gui/designrange.h"
#include "platform/gui/formcontrol.h"
#include "platform/gui/wheeladapter.h"

#include <QSlider>

class XSlider : public QSlider, public FormControl {
    Q_OBJECT
public:
    explicit XSlider(QWidget* parent = nullptr);
    void beginProperties() override;
    void applyProperty(const PropertyEntry& entry) override;
    void endProperties() override;

    int64_t value64() const { return value(); }
    // Clamped into the range.
    void setValue64(int64_t v);
    void setMinimum64(int64_t v);
    void setMaximum64(int64_t v);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    events::Plain onValueChanged;
    events::MouseWheel onMouseWheel;
    WheelAdapter wheel_;
    DesignRange design_;
};
