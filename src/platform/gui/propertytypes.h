#pragma once
// The declared type of every property name a class knows. The reader of a
// property list takes a value's width from here, so the same name may have
// different widths on different kinds (`Value` is a Boolean on a bevel button
// and an Integer on a slider).
#include "platform/gui/propertyentry.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

class PropertyTypes {
public:
    using Declaration = std::pair<std::string, PropertyType>;

    PropertyTypes() = default;
    PropertyTypes(std::initializer_list<Declaration> declarations);

    // The names every window and control class of the framework declares
    // (everything but `Value`, which each kind declares itself, and the
    // properties of the program's own control subclasses).
    static const PropertyTypes& framework();

    // This table plus (or overriding with) the given declarations.
    PropertyTypes with(std::initializer_list<Declaration> declarations) const;

    void declare(const std::string& name, PropertyType type);
    std::optional<PropertyType> find(std::string_view name) const;
    size_t size() const { return types_.size(); }

private:
    std::unordered_map<std::string, PropertyType> types_;
};
