#include "platform/gui/formhost.h"

#include "platform/gui/formbuilder.h"
#include "platform/gui/formcontent.h"
#include "platform/gui/guithread.h"

#include <QWidget>

#include <algorithm>

FormHost::FormHost(QWidget* window)
    : window_(window), content_(new FormContent(window)), edgeLocks_(std::make_unique<EdgeLockLayout>(QSize()))
{
    content_->onResized([this](QSize size) { edgeLocks_->resizeContent(size); });
}

FormHost::~FormHost() = default;

void FormHost::setDesignSize(QSize size)
{
    designSize_ = size;
    edgeLocks_->setContentSize(size);
    content_->resize(size);
}

std::any FormHost::makeHandler(const std::string& name, QObject* control, std::string& error) const
{
    auto it = handlers_.find(name);
    if (it == handlers_.end()) {
        error = "the window has no handler \"" + name + "\"";
        return {};
    }
    return it->second(control, error);
}

void FormHost::orderFocusChain()
{
    std::vector<FormControl*> chain;
    for (FormControl* c : controls_.inCreationOrder())
        if (c->widget() && c->tabStop() && c->widget()->focusPolicy() != Qt::NoFocus)
            chain.push_back(c);
    std::stable_sort(chain.begin(), chain.end(),
                     [](const FormControl* a, const FormControl* b) { return a->tabIndex() < b->tabIndex(); });
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1]->widget(), chain[i]->widget());
}

void FormHost::raiseControlOpenEvents()
{
    for (FormControl* c : controls_.inCreationOrder())
        c->raiseOpen();
}

void FormHost::build()
{
    requireGuiThread("building a window");
    if (built_)
        throw FormBuildError("the window is already built");
    built_ = true;
    Layout();
    CreateControls();
    AddMenuHandlers();
    orderFocusChain();
    raiseControlOpenEvents();
    Event_Open();
    opened_ = true;
    formOpened();
}

void FormHost::createGroup(const CreationGroup& group)
{
    FormBuilder(*this).createGroup(group);
}
