#include "platform/gui/xtabpanel.h"

#include "platform/gui/guardedcall.h"

#include <QFrame>
#include <QTabBar>

XTabPanel::XTabPanel(QWidget* parent) : QWidget(parent), FormControl(this, this)
{
    bar_ = new QTabBar(this);
    bar_->setExpanding(false);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame_ = frame;
    events_.declare("Change", onChange);
    connect(bar_, &QTabBar::currentChanged, this, [this](int current) {
        showPage(current);
        fire("TabPanel Change", onChange);
    });
}

void XTabPanel::applyProperty(const PropertyEntry& e)
{
    if (e.name == "TabDefinition") {
        while (bar_->count() > 0)
            bar_->removeTab(0);
        if (!e.text.empty())
            for (const QString& caption : QString::fromStdString(e.text).split(QLatin1Char('\r')))
                bar_->addTab(caption);
    } else if (e.name == "Value") {
        setValue(e.integer);
    } else {
        FormControl::applyProperty(e);
    }
}

void XTabPanel::addToPage(FormControl& control, int64_t page)
{
    members_.push_back(Member{control.object(), &control, page});
    control.setOnShownPage(page == value() + 1);
}

int64_t XTabPanel::value() const
{
    return bar_->currentIndex();
}

void XTabPanel::setValue(int64_t page)
{
    if (page >= 0 && page < bar_->count())
        bar_->setCurrentIndex(static_cast<int>(page));
}

int64_t XTabPanel::pageCount() const
{
    return bar_->count();
}

QString XTabPanel::pageCaption(int64_t page) const
{
    return page >= 0 && page < bar_->count() ? bar_->tabText(static_cast<int>(page)) : QString();
}

void XTabPanel::showPage(int current)
{
    for (const Member& m : members_)
        if (m.object)
            m.control->setOnShownPage(m.page == current + 1);
}

void XTabPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int barHeight = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, width(), barHeight);
    frame_->setGeometry(0, barHeight - 1, width(), std::max(0, height() - barHeight + 1));
}
