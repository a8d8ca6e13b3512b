#pragma once
// Progress bar. A value outside the range is held at the nearer end (Qt alone
// would ignore it and keep showing the old value).
#include "platform/gui/designrange.h"
#include "platform/gui/formcontrol.h"

#include <QProgressBar>

class XProgressBar : public QProgressBar, public FormControl {
    Q_OBJECT
public:
    explicit XProgressBar(QWidget* parent = nullptr);
    void beginProperties() override;
    void applyProperty(const PropertyEntry& entry) override;
    void endProperties() override;

    int64_t value64() const { return value(); }
    void setValue64(int64_t v);
    // Clamped to the range, then truncated toward zero.
    void setValueD(double v);
    void setMinimum64(int64_t v);
    void setMaximum64(int64_t v);

private:
    DesignRange design_;
};
