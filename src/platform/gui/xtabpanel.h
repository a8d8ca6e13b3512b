#pragma once
// Tab panel: a tab bar over a framed area. The controls on its pages stay
// children of the window's content, at their window coordinates (as the
// forms give them); the panel shows the controls of the current page and
// hides the others. Value is the current page, from 0; pages in
// TabDefinition and TabPanelIndex count from 1.
#include "platform/gui/formcontrol.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QTabBar;

class XTabPanel : public QWidget, public FormControl {
    Q_OBJECT
public:
    explicit XTabPanel(QWidget* parent = nullptr);
    void applyProperty(const PropertyEntry& entry) override;

    // `page` counts from 1.
    void addToPage(FormControl& control, int64_t page);
    int64_t value() const;
    void setValue(int64_t page);
    int64_t pageCount() const;
    QString pageCaption(int64_t page) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage(int current);
    struct Member {
        QPointer<QObject> object;
        FormControl* control;
        int64_t page;
    };
    QTabBar* bar_;
    QWidget* frame_;
    std::vector<Member> members_;
    events::Plain onChange;
};
