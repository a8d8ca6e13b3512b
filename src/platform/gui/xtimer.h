#pragma once
// Timer: a member of its window with no place on screen. RunMode 0 stops it,
// 1 fires once, 2 fires every Period milliseconds; Enabled false stops it.
// Action runs on the GUI thread. fire() runs one tick at once (tests).
#include "platform/gui/formcontrol.h"

#include <QPointer>
#include <QTimer>

class QWidget;

class XTimer : public QTimer, public FormControl {
    Q_OBJECT
public:
    // `window` is held weakly: the timer does not keep its window alive.
    explicit XTimer(QWidget* window = nullptr);
    void applyProperty(const PropertyEntry& entry) override;
    void endProperties() override;

    int64_t runMode() const { return runMode_; }
    void setRunMode(int64_t mode);
    int64_t period() const { return interval(); }
    void setPeriod(int64_t ms);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    QWidget* window() const { return window_; }

    void fire();

private:
    void restart();
    events::Plain onAction;
    QPointer<QWidget> window_;
    int64_t runMode_ = 0;
    bool enabled_ = true;
    bool applying_ = false;
};
