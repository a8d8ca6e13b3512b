#include "platform/gui/propertytypes.h"

PropertyTypes::PropertyTypes(std::initializer_list<Declaration> declarations)
{
    for (const auto& [name, type] : declarations)
        declare(name, type);
}

void PropertyTypes::declare(const std::string& name, PropertyType type)
{
    types_[name] = type;
}

std::optional<PropertyType> PropertyTypes::find(std::string_view name) const
{
    auto it = types_.find(std::string(name));
    if (it == types_.end())
        return std::nullopt;
    return it->second;
}

PropertyTypes PropertyTypes::with(std::initializer_list<Declaration> declarations) const
{
    PropertyTypes copy = *this;
    for (const auto& [name, type] : declarations)
        copy.declare(name, type);
    return copy;
}

namespace {

// Names of the framework's window and control classes, by type. The program's
// own subclasses (the splitter, the canvas button, the spectrum strip) declare
// theirs when they register their kind.
constexpr const char* kBooleans[] = {
    "AllowAutoDeactivate", "AllowAutoHideScrollbars", "AllowExpandableRows", "AllowFocus",
    "AllowFocusRing", "AllowLiveScrolling", "AllowResizableColumns", "AllowRowDragging",
    "AllowRowReordering", "AllowSpellChecking", "AllowTabs", "Bold", "Cancel", "Composite",
    "Default", "DoubleBuffer", "DropIndicatorVisible", "Enabled", "FullScreen",
    "HasBackgroundColor", "HasBorder", "HasCloseButton", "HasFullScreenButton", "HasHeader",
    "HasHorizontalScrollbar", "HasMaximizeButton", "HasMinimizeButton", "HasVerticalScrollbar",
    "Indeterminate", "Italic", "LiveResize", "LockBottom", "LockLeft", "LockRight", "LockTop",
    "MenuBarVisible", "Multiline", "Password", "ReadOnly", "RequiresSelection", "Resizeable",
    "Selectable", "SmallTabs", "TabStop", "Transparent", "Underline", "Visible",
};
constexpr const char* kIntegers[] = {
    "BevelStyle", "ButtonStyle", "CaptionAlignment", "CaptionDelta", "CaptionPosition",
    "ColumnCount", "DefaultLocation", "DefaultRowHeight", "FacingDirection",
    "GridLinesHorizontalStyle", "GridLinesVerticalStyle", "HeadingIndex", "Height",
    "IconAlignment", "IconDeltaX", "IconDeltaY", "Index", "Left", "LineStep", "MacButtonStyle",
    "MacProcID", "MaximumCharactersAllowed", "MaximumHeight", "MaximumValue", "MaximumWidth",
    "MenuStyle", "MinimumHeight", "MinimumValue", "MinimumWidth", "PageStep", "Period",
    "RowSelectionType", "RunMode", "_ScrollOffset", "_ScrollWidth", "SelectedRowIndex",
    "TabIndex", "TabPanelIndex", "TextAlignment", "TickMarkStyle", "Top", "Type", "VisualState",
    "Width",
};
constexpr const char* kStrings[] = {
    "Caption", "ColumnWidths", "DataField", "DataSource", "FontName", "Format", "Hint",
    "InitialParent", "InitialValue", "Name", "TabDefinition", "Text", "Title", "Tooltip",
    "ValidationMask",
};
constexpr const char* kColors[] = {"BackgroundColor", "TextColor"};

PropertyTypes makeFramework()
{
    PropertyTypes t;
    for (const char* n : kBooleans)
        t.declare(n, PropertyType::Boolean);
    for (const char* n : kIntegers)
        t.declare(n, PropertyType::Integer);
    for (const char* n : kStrings)
        t.declare(n, PropertyType::String);
    for (const char* n : kColors)
        t.declare(n, PropertyType::Color);
    t.declare("FontSize", PropertyType::Single);
    t.declare("FontUnit", PropertyType::FontUnit);
    return t;
}

}  // namespace

const PropertyTypes& PropertyTypes::framework()
{
    static const PropertyTypes table = makeFramework();
    return table;
}
