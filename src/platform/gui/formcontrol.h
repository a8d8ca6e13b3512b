#pragma once
// What every control of a form has beside its Qt class: its name and array
// index in the window, the design values common to all kinds (position in
// window content coordinates, locks, visibility, focus order, container) and
// its events by name. Each control wrapper derives from its Qt class and
// from this.
#include "platform/gui/edgelocks.h"
#include "platform/gui/eventsignatures.h"
#include "platform/gui/eventslots.h"
#include "platform/gui/formdescription.h"
#include "platform/gui/propertyentry.h"

#include <string>

class QObject;
class QWidget;

class FormControl {
public:
    // `widget` is null for controls with no place on screen (timers).
    FormControl(QObject* self, QWidget* widget);
    virtual ~FormControl() = default;
    FormControl(const FormControl&) = delete;
    FormControl& operator=(const FormControl&) = delete;

    QObject* object() const { return self_; }
    QWidget* widget() const { return widget_; }

    const std::string& controlName() const { return name_; }
    int64_t controlIndex() const { return index_; }
    void setControlName(const std::string& name) { name_ = name; }
    void setControlIndex(int64_t index) { index_ = index; }

    const EventSlots& events() const { return events_; }

    // Design values, in list order, between begin and end. A name that has
    // no meaning for the kind is taken and ignored (the list reader has
    // already checked that the class declares it).
    virtual void beginProperties() {}
    virtual void applyProperty(const PropertyEntry& entry);
    virtual void endProperties() {}

    EdgeLocks locks() const { return locks_; }
    int64_t tabIndex() const { return tabIndex_; }
    bool tabStop() const { return tabStop_; }
    const std::string& initialParent() const { return initialParent_; }
    int64_t tabPanelIndex() const { return tabPanelIndex_; }

    // Window content coordinates (also for a control on a tab page).
    int64_t controlLeft() const;
    int64_t controlTop() const;
    int64_t controlWidth() const;
    int64_t controlHeight() const;
    void setControlLeft(int64_t v);
    void setControlTop(int64_t v);
    void setControlWidth(int64_t v);
    void setControlHeight(int64_t v);

    // Shown unless hidden by design or code; a tab page hides its controls
    // without changing this.
    bool isVisibleByDesign() const { return visible_; }
    void setVisibleByDesign(bool visible);
    // Used by a container to show or hide the control with its page.
    void setOnShownPage(bool shown);

    // The Open event: run by the builder once the whole form exists.
    void raiseOpen();

protected:
    EventSlots events_;
    events::Plain onOpen;

private:
    void applyVisibility();

    QObject* self_;
    QWidget* widget_;
    std::string name_;
    int64_t index_ = kNotAControlArray;
    EdgeLocks locks_;
    int64_t tabIndex_ = 0;
    bool tabStop_ = true;
    std::string initialParent_;
    int64_t tabPanelIndex_ = 0;
    bool visible_ = true;
    bool onShownPage_ = true;
};
