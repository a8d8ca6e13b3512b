#pragma once
// Control kinds by name: how the builder makes a control of a kind, how it
// checks that a control fetched back by name is of that kind, and which
// property names (with their types) the kind's class declares.
//
// The framework's kinds (Listbox, Canvas, ScrollBar, Label, PopupMenu,
// ProgressBar, Slider, TextField, BevelButton, CheckBox, DisclosureTriangle,
// PushButton, TabPanel, Timer) are there from the start. The program's own
// control classes register theirs before a window that uses them is built:
//
//   auto& kinds = KindRegistry::shared();
//   kinds.add<MyCanvasAsBezelButtonClass>("MyCanvasAsBezelButtonClass",
//       kinds.typesOf("Canvas").with({{"isDown", PropertyType::Boolean}}));
//
// The class must derive from FormControl (normally through XCanvas) and be
// constructible from its parent widget; add() with an explicit factory covers
// anything else. Registering a name again replaces the earlier registration.
#include "platform/gui/formcontrol.h"
#include "platform/gui/propertytypes.h"

#include <functional>
#include <map>
#include <string>

class QWidget;

class KindRegistry {
public:
    struct Context {
        QWidget* content;  // parent of the control's widget (window content)
        QWidget* window;   // the window being built
        int64_t index;     // control-array index, or kNotAControlArray
    };
    using Factory = std::function<FormControl*(const Context&)>;
    using Check = std::function<bool(FormControl*)>;

    struct Kind {
        std::string name;
        Factory create;
        Check isKind;
        PropertyTypes types;
    };

    // The registry every window uses, with the framework's kinds.
    static KindRegistry& shared();
    // A registry with the framework's kinds only (tests).
    static KindRegistry withFrameworkKinds();

    template <class T>
    void add(const std::string& name, PropertyTypes types)
    {
        add(name, [](const Context& c) -> FormControl* { return new T(c.content); }, isA<T>(),
            std::move(types));
    }
    template <class T>
    void add(const std::string& name, PropertyTypes types, Factory factory)
    {
        add(name, std::move(factory), isA<T>(), std::move(types));
    }
    void add(const std::string& name, Factory factory, Check isKind, PropertyTypes types);

    const Kind* find(const std::string& name) const;
    // The declared property types of a kind (empty when unknown).
    const PropertyTypes& typesOf(const std::string& name) const;

    template <class T>
    static Check isA()
    {
        return [](FormControl* c) { return dynamic_cast<T*>(c) != nullptr; };
    }

private:
    std::map<std::string, Kind> kinds_;
};
