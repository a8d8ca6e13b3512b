#include "mainwindow/form/formrows.h"

namespace mainform {

namespace {

// Name, Index, Left, Top, Width, Height and the four locks: the head that
// most kinds' lists share.
PropertyListWriter& head(PropertyListWriter& w, const std::string& name, Frame f, Locks l,
                         int64_t index = kNotAControlArray)
{
    return w.string("Name", name)
        .integer("Index", index)
        .integer("Left", f.left)
        .integer("Top", f.top)
        .integer("Width", f.width)
        .integer("Height", f.height)
        .boolean("LockLeft", l.left)
        .boolean("LockTop", l.top)
        .boolean("LockRight", l.right)
        .boolean("LockBottom", l.bottom);
}

// TabIndex, TabPanelIndex, TabStop, AllowAutoDeactivate: follows the head
// in the lists of every kind but the bevel button and the splitter.
PropertyListWriter& tabPlace(PropertyListWriter& w, int64_t tabIndex, const Place& place = {})
{
    return w.integer("TabIndex", tabIndex)
        .integer("TabPanelIndex", place.page)
        .boolean("TabStop", true)
        .boolean("AllowAutoDeactivate", true);
}

PropertyListWriter& canvasTail(PropertyListWriter& w)
{
    return w.boolean("Enabled", true)
        .string("Tooltip", "")
        .boolean("AllowFocusRing", true)
        .boolean("Visible", true)
        .boolean("AllowFocus", false)
        .boolean("AllowTabs", false)
        .boolean("DoubleBuffer", false)
        .boolean("Transparent", true)
        .string("InitialParent", "");
}

PropertyListWriter& canvas(PropertyListWriter& w, const std::string& name, Frame f, Locks l, int64_t tabIndex)
{
    head(w, name, f, l);
    tabPlace(w, tabIndex);
    return canvasTail(w);
}

}  // namespace

ControlDescription row(const std::string& kind, const std::string& name, const std::string& properties,
                       std::initializer_list<const char*> events)
{
    ControlDescription d;
    d.kind = kind;
    d.name = name;
    d.properties = properties;
    for (const char* event : events)
        d.bindings.push_back({event, name + "_" + event});
    return d;
}

std::string joinRows(std::initializer_list<const char*> rows)
{
    std::string text;
    for (const char* r : rows) {
        if (!text.empty())
            text += '\r';
        text += r;
    }
    return text;
}

std::string listboxProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex, const Place& place,
                              const ListboxLook& look)
{
    PropertyListWriter w;
    head(w, name, f, l)
        .integer("TabIndex", tabIndex)
        .integer("TabPanelIndex", place.page)
        .boolean("TabStop", true)
        .integer("_ScrollOffset", 0)
        .integer("_ScrollWidth", -1)
        .boolean("AllowAutoDeactivate", true)
        .boolean("HasBorder", true)
        .integer("ColumnCount", look.columnCount)
        .string("ColumnWidths", look.columnWidths)
        .integer("DefaultRowHeight", -1)
        .boolean("Enabled", true)
        .integer("GridLinesHorizontalStyle", 0)
        .integer("GridLinesVerticalStyle", 0)
        .boolean("HasHeader", look.hasHeader)
        .integer("HeadingIndex", -1)
        .string("Tooltip", "")
        .string("InitialValue", "")
        .boolean("HasHorizontalScrollbar", false)
        .boolean("HasVerticalScrollbar", true)
        .boolean("DropIndicatorVisible", false)
        .boolean("Transparent", false)
        .boolean("AllowFocusRing", look.allowFocusRing)
        .boolean("Visible", true)
        .boolean("Bold", false)
        .boolean("Italic", false)
        .string("FontName", "System")
        .single("FontSize", 0.0f)
        .fontUnit("FontUnit", 0)
        .boolean("Underline", false)
        .boolean("AllowAutoHideScrollbars", true)
        .boolean("AllowResizableColumns", false)
        .boolean("AllowRowDragging", false)
        .boolean("AllowRowReordering", false)
        .boolean("AllowExpandableRows", look.allowExpandableRows)
        .boolean("RequiresSelection", look.requiresSelection)
        .integer("RowSelectionType", look.rowSelectionType)
        .string("DataSource", "")
        .string("DataField", "")
        .string("InitialParent", place.parent);
    return w.bytes();
}

std::string canvasProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex)
{
    PropertyListWriter w;
    return canvas(w, name, f, l, tabIndex).bytes();
}

std::string timerProperties(int64_t periodMs, int64_t runMode)
{
    PropertyListWriter w;
    w.integer("RunMode", runMode).integer("Period", periodMs).boolean("Enabled", true);
    return w.bytes();
}

std::string scrollBarProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex)
{
    PropertyListWriter w;
    head(w, name, f, l);
    tabPlace(w, tabIndex)
        .boolean("Enabled", true)
        .string("Tooltip", "")
        .boolean("Transparent", false)
        .boolean("Visible", true)
        .integer("Value", 0)
        .integer("MinimumValue", 0)
        .integer("MaximumValue", 100)
        .boolean("AllowFocus", true)
        .integer("LineStep", 1)
        .boolean("AllowLiveScrolling", true)
        .integer("PageStep", 20)
        .string("InitialParent", "");
    return w.bytes();
}

std::string labelProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex, const std::string& text,
                            bool transparent, const Place& place, bool multiline)
{
    PropertyListWriter w;
    head(w, name, f, l);
    tabPlace(w, tabIndex, place)
        .boolean("Enabled", true)
        .string("Tooltip", "")
        .boolean("Multiline", multiline)
        .boolean("Selectable", false)
        .integer("TextAlignment", 0)
        .color("TextColor", kBlack)
        .boolean("Transparent", transparent)
        .string("Text", text)
        .boolean("Visible", true)
        .boolean("Bold", false)
        .boolean("Italic", false)
        .string("FontName", "System")
        .boolean("Underline", false)
        .single("FontSize", 0.0f)
        .fontUnit("FontUnit", 0)
        .string("DataSource", "")
        .string("DataField", "")
        .string("InitialParent", place.parent);
    return w.bytes();
}

std::string popupMenuProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex,
                                const std::string& initialValue, const Place& place)
{
    PropertyListWriter w;
    head(w, name, f, l);
    tabPlace(w, tabIndex, place)
        .boolean("Enabled", true)
        .string("Tooltip", "")
        .string("InitialValue", initialValue)
        .integer("SelectedRowIndex", 0)
        .boolean("Transparent", false)
        .boolean("Visible", true)
        .string("FontName", "System")
        .single("FontSize", 0.0f)
        .fontUnit("FontUnit", 0)
        .boolean("Bold", false)
        .boolean("Italic", false)
        .boolean("Underline", false)
        .string("DataSource", "")
        .string("DataField", "")
        .string("InitialParent", place.parent);
    return w.bytes();
}

std::string progressBarProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex, int64_t maximum)
{
    // The one list that begins with TabStop, ahead of Name.
    PropertyListWriter w;
    w.boolean("TabStop", true);
    head(w, name, f, l)
        .integer("TabIndex", tabIndex)
        .integer("TabPanelIndex", 0)
        .boolean("AllowAutoDeactivate", true)
        .boolean("Enabled", true)
        .string("Tooltip", "")
        .boolean("Transparent", false)
        .boolean("Visible", true)
        .boolean("Indeterminate", false)
        .integer("Value", 0)
        .integer("MaximumValue", maximum)
        .string("InitialParent", "");
    return w.bytes();
}

std::string sliderProperties(const std::string& name, Frame f, int64_t tabIndex, SliderRange r)
{
    // Value comes before its range, as in every slider list.
    PropertyListWriter w;
    head(w, name, f, kLockLeftTop);
    tabPlace(w, tabIndex)
        .boolean("Enabled", true)
        .string("Tooltip", "")
        .boolean("Transparent", false)
        .boolean("Visible", true)
        .integer("Value", r.value)
        .integer("MinimumValue", r.minimum)
        .integer("MaximumValue", r.maximum)
        .integer("LineStep", 1)
        .boolean("AllowLiveScrolling", true)
        .integer("PageStep", 20)
        .integer("TickMarkStyle", 0)
        .string("InitialParent", "");
    return w.bytes();
}

std::string textFieldProperties(const std::string& name, Frame f, int64_t tabIndex, const Place& place,
                                int64_t index, Locks l, const std::string& text)
{
    PropertyListWriter w;
    head(w, name, f, l, index);
    tabPlace(w, tabIndex, place)
        .color("BackgroundColor", kWhite)
        .boolean("HasBorder", true)
        .boolean("Enabled", true)
        .string("Format", "")
        .string("Tooltip", "")
        .boolean("Password", false)
        .color("TextColor", kBlack)
        .boolean("Transparent", false)
        .boolean("AllowFocusRing", true)
        .boolean("Visible", true)
        .string("FontName", "System")
        .single("FontSize", 0.0f)
        .fontUnit("FontUnit", 0)
        .boolean("Bold", false)
        .boolean("Italic", false)
        .boolean("Underline", false)
        .string("Hint", "")
        .string("Text", text)
        .boolean("AllowTabs", false)
        .integer("TextAlignment", 0)
        .boolean("AllowSpellChecking", false)
        .integer("MaximumCharactersAllowed", 0)
        .string("ValidationMask", "")
        .boolean("ReadOnly", false)
        .string("DataSource", "")
        .string("DataField", "");
    if (!place.parent.empty())
        w.string("InitialParent", place.parent);
    return w.bytes();
}

std::string pushButtonProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex,
                                 const std::string& caption, bool enabled, bool visible)
{
    PropertyListWriter w;
    head(w, name, f, l);
    tabPlace(w, tabIndex)
        .string("Caption", caption)
        .boolean("Default", false)
        .boolean("Cancel", false)
        .boolean("Enabled", enabled)
        .string("Tooltip", "")
        .boolean("Transparent", false)
        .boolean("Visible", visible)
        .integer("MacButtonStyle", 0)
        .string("FontName", "System")
        .single("FontSize", 0.0f)
        .fontUnit("FontUnit", 0)
        .boolean("Bold", false)
        .boolean("Italic", false)
        .boolean("Underline", false)
        .string("InitialParent", "");
    return w.bytes();
}

std::string bevelButtonProperties(const std::string& name, Frame f, int64_t tabIndex, const BevelButtonLook& look)
{
    PropertyListWriter w;
    w.boolean("AllowAutoDeactivate", true).boolean("Transparent", false);
    head(w, name, f, kLockLeftTop)
        .integer("TabPanelIndex", 0)
        .integer("TabIndex", tabIndex)
        .boolean("TabStop", true)
        .string("InitialParent", "")
        .boolean("Visible", true)
        .string("Tooltip", "")
        .boolean("Enabled", look.enabled)
        .string("Caption", look.caption)
        .integer("CaptionAlignment", 3)
        .integer("CaptionPosition", 1)
        .integer("CaptionDelta", 0)
        .integer("IconAlignment", 0)
        .integer("IconDeltaX", 0)
        .integer("IconDeltaY", 0)
        .integer("BevelStyle", 0)
        .integer("MenuStyle", 0)
        .boolean("HasBackgroundColor", false)
        .color("BackgroundColor", kBlack)
        .color("TextColor", kBlack)
        .boolean("Value", false)
        .integer("ButtonStyle", look.buttonStyle)
        .boolean("AllowFocus", true)
        .string("FontName", "System")
        .single("FontSize", 0.0f)
        .fontUnit("FontUnit", 0)
        .boolean("Bold", false)
        .boolean("Italic", false)
        .boolean("Underline", false);
    return w.bytes();
}

std::string checkBoxProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex, const std::string& caption,
                               const Place& place)
{
    PropertyListWriter w;
    head(w, name, f, l);
    tabPlace(w, tabIndex, place)
        .string("Caption", caption)
        .boolean("Enabled", true)
        .string("Tooltip", "")
        .boolean("Transparent", false)
        .boolean("Visible", true)
        .boolean("Bold", false)
        .boolean("Italic", false)
        .string("FontName", "System")
        .single("FontSize", 0.0f)
        .fontUnit("FontUnit", 0)
        .boolean("Underline", false)
        .integer("VisualState", 0)
        .string("DataField", "")
        .string("DataSource", "")
        .string("InitialParent", place.parent);
    return w.bytes();
}

std::string tabPanelProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex, const std::string& pages)
{
    PropertyListWriter w;
    head(w, name, f, l);
    tabPlace(w, tabIndex)
        .boolean("Enabled", true)
        .string("Tooltip", "")
        .boolean("Transparent", false)
        .boolean("Visible", true)
        .string("TabDefinition", pages)
        .boolean("SmallTabs", false)
        .integer("Value", 0)
        .boolean("Bold", false)
        .boolean("Italic", false)
        .string("FontName", "System")
        .single("FontSize", 0.0f)
        .fontUnit("FontUnit", 0)
        .boolean("Underline", false)
        .string("InitialParent", "");
    return w.bytes();
}

std::string disclosureTriangleProperties(Frame f, int64_t tabIndex)
{
    // The triangle's list carries no Name; it starts open (Value true).
    PropertyListWriter w;
    w.integer("Left", f.left)
        .integer("Top", f.top)
        .integer("Width", f.width)
        .integer("Height", f.height)
        .boolean("LockLeft", true)
        .boolean("LockTop", true)
        .boolean("LockRight", false)
        .boolean("LockBottom", false)
        .integer("Index", kNotAControlArray)
        .integer("TabPanelIndex", 0)
        .string("InitialParent", "")
        .integer("TabIndex", tabIndex)
        .boolean("TabStop", true)
        .boolean("AllowFocus", false)
        .boolean("Visible", true)
        .boolean("Enabled", true)
        .string("Tooltip", "")
        .boolean("AllowAutoDeactivate", true)
        .boolean("Transparent", false)
        .boolean("Value", true)
        .integer("FacingDirection", 0);
    return w.bytes();
}

std::string splitterProperties(const std::string& name, Frame f, int64_t tabIndex)
{
    PropertyListWriter w;
    w.boolean("AllowAutoDeactivate", true)
        .string("Tooltip", "")
        .boolean("AllowFocusRing", true)
        .boolean("AllowFocus", false)
        .boolean("AllowTabs", false)
        .boolean("Transparent", true);
    head(w, name, f, kLockLeftTop)
        .integer("TabPanelIndex", 0)
        .integer("TabIndex", tabIndex)
        .boolean("TabStop", true)
        .integer("MinBeforeArea", 370)
        .integer("MinAfterArea", 500)
        .boolean("Visible", true)
        .boolean("Enabled", true)
        .boolean("HasBackColor", false)
        .color("BackColor", kBlack)
        .string("InitialParent", "")
        .boolean("DoubleBuffer", false)
        .boolean("DockBefore", true)
        .integer("DockBeforeSize", 40)
        .boolean("DockAfter", true)
        .integer("DockAfterSize", 40)
        .integer("DoubleClickAction", 0);
    return w.bytes();
}

std::string canvasButtonProperties(const std::string& name, Frame f, int64_t tabIndex)
{
    PropertyListWriter w;
    canvas(w, name, f, kLockLeftTop, tabIndex).boolean("isDown", false);
    return w.bytes();
}

std::string carrierSpectrumProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex)
{
    PropertyListWriter w;
    canvas(w, name, f, l, tabIndex)
        .integer("mouseDownX", 0)
        .integer("spectrumCursorPos", 0)
        .integer("mouseDownY", 0)
        .integer("xOffset", 0);
    return w.bytes();
}

}  // namespace mainform
