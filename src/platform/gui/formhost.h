#pragma once
// What a window built from a form description offers the builder: its
// content widget (the controls' parent), its controls by name, its event
// handlers by name, and the edge-lock rule. Document windows (KWindow) and
// modal windows (KDialog) build on it.
//
// build() runs the steps of a window's construction, in this order:
//   Layout()          menu bar, then the window's own property list
//   CreateControls()  the creation groups, in order (createGroup)
//   AddMenuHandlers() the window's menu handlers
//   the controls' Open events in creation order, then Event_Open()
//   formOpened()      the window shows itself (as its list says)
// Any failure passes out of build(); controls made before it stay.
//
// Handlers come from the window's HandlerTable (handlertable.h):
//     addHandlers(*this, handlerTable());
// in the window's constructor, before the form is built.
#include "platform/gui/controlregistry.h"
#include "platform/gui/edgelocklayout.h"
#include "platform/gui/guierrors.h"
#include "platform/gui/handlertable.h"

#include <QSize>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

class FormContent;
class QWidget;

class FormHost {
public:
    explicit FormHost(QWidget* window);
    virtual ~FormHost();
    FormHost(const FormHost&) = delete;
    FormHost& operator=(const FormHost&) = delete;

    // Builds the window; call once, right after construction.
    void build();
    bool isBuilt() const { return built_; }
    // Whether the window's Open event has run.
    bool isOpened() const { return opened_; }

    QWidget* windowWidget() const { return window_; }
    FormContent* content() const { return content_; }

    ControlRegistry& controls() { return controls_; }
    const ControlRegistry& controls() const { return controls_; }
    EdgeLockLayout& edgeLocks() { return *edgeLocks_; }

    // The size of the content area the controls' design geometry refers to.
    QSize designSize() const { return designSize_; }
    void setDesignSize(QSize size);

    template <class W>
    void addHandlers(W& self, const HandlerTable<W>& table)
    {
        for (const auto& row : table.rows()) {
            auto make = row.make;
            handlers_[row.name] = [&self, make](QObject* control, std::string& error) {
                return make(self, control, error);
            };
        }
    }
    // Low level: a handler made by a function (tests, generated tables).
    using HandlerMaker = std::function<std::any(QObject* control, std::string& error)>;
    void addHandlerMaker(const std::string& name, HandlerMaker make) { handlers_[name] = std::move(make); }
    bool hasHandler(const std::string& name) const { return handlers_.count(name) != 0; }
    // The handler for `control`; an empty std::any and `error` when there is none.
    std::any makeHandler(const std::string& name, QObject* control, std::string& error) const;

    // The control under `name` as T: null when there is none, IllegalCastException when it is another kind.
    template <class T>
    T* control(const std::string& name) const
    {
        return castControl<T>(controls_.byName(name), name);
    }
    // The control under `name` as T: NilObjectException when there is none.
    template <class T>
    T& requiredControl(const std::string& name) const
    {
        T* c = control<T>(name);
        if (!c)
            throw NilObjectException("the window holds no control \"" + name + "\"");
        return *c;
    }
    template <class T>
    T* control(const std::string& name, int64_t index) const
    {
        return castControl<T>(controls_.byNameIndex(name, index), name);
    }

    // After the form exists: keyboard order by TabIndex (creation order among equals).
    void orderFocusChain();
    // Every control's Open event, in creation order.
    void raiseControlOpenEvents();

protected:
    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void AddMenuHandlers() {}
    virtual void Event_Open() {}
    virtual void formOpened() {}

    // CreateControls step: one creation group.
    void createGroup(const CreationGroup& group);

private:
    template <class T>
    static T* castControl(FormControl* c, const std::string& name)
    {
        if (!c)
            return nullptr;
        T* t = dynamic_cast<T*>(c);
        if (!t)
            throw IllegalCastException("control \"" + name + "\" is not of the kind asked for");
        return t;
    }

    QWidget* window_;
    FormContent* content_;
    ControlRegistry controls_;
    std::unique_ptr<EdgeLockLayout> edgeLocks_;
    QSize designSize_;
    bool built_ = false;
    bool opened_ = false;
    std::map<std::string, HandlerMaker> handlers_;
};
