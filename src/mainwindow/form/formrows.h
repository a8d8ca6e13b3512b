#pragma once
// Property lists of the control kinds of the program's forms, written in the
// stored order of each kind. Every kind has one function; the values that
// differ from control to control are its arguments, every shared design value
// is written inside. Most kinds hold the same frame entries (name, index,
// place, size, locks) at their head, so one writer serves them all.
#include "platform/gui/formdescription.h"

#include <initializer_list>
#include <string>

namespace mainform {

struct Frame {
    int64_t left, top, width, height;
};

// Locked edges: a locked edge keeps its distance to the same window edge.
struct Locks {
    bool left, top, right, bottom;
};

inline constexpr Locks kLockLeftTop{true, true, false, false};
inline constexpr Locks kLockLeftBottom{true, false, false, true};

// Where a control stands: on the window itself (no parent, page 0), or on a
// page of a tab panel: InitialParent names the panel, TabPanelIndex is the
// page counted from 1.
struct Place {
    std::string parent;
    int64_t page = 0;
};

inline constexpr uint32_t kBlack = 0x00000000;  // stored bytes 00 00 00 00
inline constexpr uint32_t kWhite = 0x00FFFFFF;  // stored bytes FF FF FF 00

// A control row: kind, name, property list and the events bound in order;
// each handler is the window method "<name>_<event>".
ControlDescription row(const std::string& kind, const std::string& name, const std::string& properties,
                       std::initializer_list<const char*> events = {});

// Pop-up rows joined by carriage returns, as an InitialValue holds them.
std::string joinRows(std::initializer_list<const char*> rows);

// What sets one list apart from another beyond its frame.
// Filled by member name ({.columnCount = 4, ...}): a member added later then
// moves no value of an existing list.
struct ListboxLook {
    std::string columnWidths{};
    int64_t columnCount = 1;
    bool allowFocusRing = false;
    bool allowExpandableRows = true;
    bool hasHeader = false;
    int64_t rowSelectionType = 0; // 0 one row, 1 several
    bool requiresSelection = false;
};
std::string listboxProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex, const Place& place = {},
                              const ListboxLook& look = {});
std::string canvasProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex);
// Run mode 2 fires every period, 0 is off until code switches it on.
std::string timerProperties(int64_t periodMs, int64_t runMode = 2);
std::string scrollBarProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex);
std::string labelProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex, const std::string& text,
                            bool transparent, const Place& place = {}, bool multiline = false);
std::string popupMenuProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex,
                                const std::string& initialValue, const Place& place = {});
std::string progressBarProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex, int64_t maximum);

struct SliderRange {
    int64_t value, minimum, maximum;
};
std::string sliderProperties(const std::string& name, Frame f, int64_t tabIndex, SliderRange r);

// A text field on the window carries no InitialParent entry; one on a tab
// page ends with it. A control-array member gives its index. Unless said
// otherwise a field is locked left and top and starts empty.
std::string textFieldProperties(const std::string& name, Frame f, int64_t tabIndex, const Place& place = {},
                                int64_t index = kNotAControlArray, Locks l = kLockLeftTop,
                                const std::string& text = "");

// Push buttons: neither the default nor the cancel button; `visible` false
// hides one by design.
std::string pushButtonProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex,
                                 const std::string& caption, bool enabled, bool visible = true);

struct BevelButtonLook {
    std::string caption;
    bool enabled;
    int64_t buttonStyle;  // 0 push, 1 toggle
};
std::string bevelButtonProperties(const std::string& name, Frame f, int64_t tabIndex, const BevelButtonLook& look);

std::string checkBoxProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex, const std::string& caption,
                               const Place& place = {});
// Pages joined by carriage returns; the panel opens on its first page.
std::string tabPanelProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex, const std::string& pages);
std::string disclosureTriangleProperties(Frame f, int64_t tabIndex);
std::string splitterProperties(const std::string& name, Frame f, int64_t tabIndex);

// The canvas list followed by the subclass's own entries.
std::string canvasButtonProperties(const std::string& name, Frame f, int64_t tabIndex);
std::string carrierSpectrumProperties(const std::string& name, Frame f, Locks l, int64_t tabIndex);

}  // namespace mainform
