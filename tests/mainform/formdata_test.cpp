// The main window's form rows: every control in creation order with its kind,
// its bindings and a property list that reads back to the design values.
#include "expectedform.h"
#include "mainwindow/form/mainwindowform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A plain reading of a property list, typed by the property names of the
// design (Value's width depends on the kind).
struct Entry {
    std::string name;
    std::string text;  // strings
    int64_t number = 0;  // booleans, integers, colours
};

int widthOf(const std::string& name, const std::string& kind)
{
    static const std::set<std::string> strings{"Caption", "ColumnWidths", "DataField", "DataSource", "FontName",
                                               "Format", "Hint", "InitialParent", "InitialValue", "Name",
                                               "TabDefinition", "Text", "Title", "Tooltip", "ValidationMask"};
    static const std::set<std::string> fourBytes{"FontSize", "BackColor", "BackgroundColor", "TextColor"};
    static const std::set<std::string> oneByte{
        "AllowAutoDeactivate", "AllowAutoHideScrollbars", "AllowExpandableRows", "AllowFocus", "AllowFocusRing",
        "AllowLiveScrolling", "AllowResizableColumns", "AllowRowDragging", "AllowRowReordering",
        "AllowSpellChecking", "AllowTabs", "Bold", "Composite", "DockAfter", "DockBefore", "DoubleBuffer",
        "DropIndicatorVisible", "Enabled", "HasBackColor", "HasBackgroundColor", "HasBorder", "HasHeader",
        "HasHorizontalScrollbar", "HasVerticalScrollbar", "Indeterminate", "isDown", "Italic", "LockBottom",
        "LockLeft", "LockRight", "LockTop", "Multiline", "Password", "ReadOnly", "RequiresSelection",
        "Selectable", "TabStop", "Transparent", "Underline", "Visible", "FontUnit"};
    if (strings.count(name))
        return -1;
    if (fourBytes.count(name))
        return 4;
    if (oneByte.count(name))
        return 1;
    if (name == "Value")
        return (kind == "BevelButton" || kind == "DisclosureTriangle") ? 1 : 8;
    return 8;
}

std::vector<Entry> decode(const std::string& bytes, const std::string& kind)
{
    std::vector<Entry> out;
    size_t pos = 0;
    auto le = [&](int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= uint64_t(static_cast<unsigned char>(bytes.at(pos + i))) << (8 * i);
        pos += n;
        return v;
    };
    while (pos < bytes.size()) {
        size_t space = bytes.find(' ', pos);
        EXPECT_NE(space, std::string::npos);
        if (space == std::string::npos)
            break;
        Entry e;
        e.name = bytes.substr(pos, space - pos);
        pos = space + 1;
        int w = widthOf(e.name, kind);
        if (w < 0) {
            uint32_t n = static_cast<uint32_t>(le(4));
            e.text = bytes.substr(pos, n);
            pos += n;
        } else if (w == 8) {
            e.number = static_cast<int64_t>(le(8));
        } else {
            e.number = static_cast<int64_t>(le(w));
        }
        out.push_back(e);
    }
    EXPECT_EQ(pos, bytes.size());
    return out;
}

std::map<std::string, Entry> byName(const std::vector<Entry>& entries)
{
    std::map<std::string, Entry> m;
    for (const Entry& e : entries)
        m[e.name] = e;
    return m;
}

std::vector<ControlDescription> allRows()
{
    std::vector<ControlDescription> rows;
    for (auto group : {mainwindowform::group0(), mainwindowform::group1(), mainwindowform::group2()})
        rows.insert(rows.end(), group.begin(), group.end());
    return rows;
}

std::string events(const ControlDescription& d)
{
    std::string s;
    for (const EventBinding& b : d.bindings) {
        if (!s.empty())
            s += ' ';
        s += b.event;
        EXPECT_EQ(b.handler, d.name + "_" + b.event);
    }
    return s;
}

std::string rowsText(const std::string& initialValue)
{
    std::string s = initialValue;
    for (char& c : s)
        if (c == '\r')
            c = '|';
    return s;
}

TEST(MainFormData, GroupsHoldThirtyThirtyAndTwentyThree)
{
    EXPECT_EQ(mainwindowform::group0().size(), 30u);
    EXPECT_EQ(mainwindowform::group1().size(), 30u);
    EXPECT_EQ(mainwindowform::group2().size(), 23u);
}

TEST(MainFormData, EveryControlInCreationOrderWithItsDesignValues)
{
    const auto rows = allRows();
    ASSERT_EQ(rows.size(), expected::kControls.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& want = expected::kControls[i];
        const ControlDescription& got = rows[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.index, kNotAControlArray);
        EXPECT_EQ(events(got), want.events);
        auto props = byName(decode(got.properties, got.kind));
        if (got.kind == "Timer") {
            EXPECT_EQ(props.size(), 3u);
            continue;
        }
        if (got.kind != "DisclosureTriangle") {
            EXPECT_EQ(props["Name"].text, want.name);
        }
        EXPECT_EQ(props["Index"].number, kNotAControlArray);
        EXPECT_EQ(props["Left"].number, want.left);
        EXPECT_EQ(props["Top"].number, want.top);
        EXPECT_EQ(props["Width"].number, want.width);
        EXPECT_EQ(props["Height"].number, want.height);
        std::string locks;
        if (props["LockLeft"].number) locks += 'L';
        if (props["LockTop"].number) locks += 'T';
        if (props["LockRight"].number) locks += 'R';
        if (props["LockBottom"].number) locks += 'B';
        EXPECT_EQ(locks, want.locks);
        EXPECT_EQ(props["TabIndex"].number, want.tabIndex);
        EXPECT_EQ(props["TabStop"].number, 1);
        const std::string text = props.count("Caption")       ? props["Caption"].text
                                 : props.count("InitialValue") ? rowsText(props["InitialValue"].text)
                                                               : props["Text"].text;
        EXPECT_EQ(text, want.text);
    }
}

TEST(MainFormData, RangesAndTimerPeriods)
{
    const auto rows = allRows();
    auto find = [&](const std::string& name) {
        for (const auto& r : rows)
            if (r.name == name)
                return byName(decode(r.properties, r.kind));
        ADD_FAILURE() << name;
        return std::map<std::string, Entry>{};
    };
    for (const auto& r : expected::kRanges) {
        SCOPED_TRACE(r.name);
        auto p = find(r.name);
        EXPECT_EQ(p["Value"].number, r.value);
        EXPECT_EQ(p.count("MinimumValue") ? p["MinimumValue"].number : 0, r.minimum);
        EXPECT_EQ(p["MaximumValue"].number, r.maximum);
    }
    for (const auto& t : expected::kTimers) {
        auto p = find(t.name);
        EXPECT_EQ(p["RunMode"].number, 2);
        EXPECT_EQ(p["Period"].number, t.periodMs);
        EXPECT_EQ(p["Enabled"].number, 1);
    }
}

// Stored orders of each kind's list, as the design keeps them.
struct OrderCase {
    const char* control;
    const char* order;
};

TEST(MainFormData, ListsKeepTheStoredOrderOfTheirKind)
{
    const OrderCase cases[] = {
        {"Label2", "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabIndex TabPanelIndex "
                   "TabStop AllowAutoDeactivate Enabled Tooltip Multiline Selectable TextAlignment TextColor "
                   "Transparent Text Visible Bold Italic FontName Underline FontSize FontUnit DataSource DataField "
                   "InitialParent"},
        {"ProgressBarSignalMeter", "TabStop Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom "
                                   "TabIndex TabPanelIndex AllowAutoDeactivate Enabled Tooltip Transparent Visible "
                                   "Indeterminate Value MaximumValue InitialParent"},
        {"BevelButtonPlay", "AllowAutoDeactivate Transparent Name Index Left Top Width Height LockLeft LockTop "
                            "LockRight LockBottom TabPanelIndex TabIndex TabStop InitialParent Visible Tooltip "
                            "Enabled Caption CaptionAlignment CaptionPosition CaptionDelta IconAlignment IconDeltaX "
                            "IconDeltaY BevelStyle MenuStyle HasBackgroundColor BackgroundColor TextColor Value "
                            "ButtonStyle AllowFocus FontName FontSize FontUnit Bold Italic Underline"},
        {"ImSplitter1", "AllowAutoDeactivate Tooltip AllowFocusRing AllowFocus AllowTabs Transparent Name Index Left "
                        "Top Width Height LockLeft LockTop LockRight LockBottom TabPanelIndex TabIndex TabStop "
                        "MinBeforeArea MinAfterArea Visible Enabled HasBackColor BackColor InitialParent DoubleBuffer "
                        "DockBefore DockBeforeSize DockAfter DockAfterSize DoubleClickAction"},
        {"CanvasCarrierSpectrum", "Name Index Left Top Width Height LockLeft LockTop LockRight LockBottom TabIndex "
                                  "TabPanelIndex TabStop AllowAutoDeactivate Enabled Tooltip AllowFocusRing Visible "
                                  "AllowFocus AllowTabs DoubleBuffer Transparent InitialParent mouseDownX "
                                  "spectrumCursorPos mouseDownY xOffset"},
        {"Timer2", "RunMode Period Enabled"},
    };
    const auto rows = allRows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        for (const auto& r : rows) {
            if (r.name != c.control)
                continue;
            std::string order;
            for (const Entry& e : decode(r.properties, r.kind))
                order += (order.empty() ? "" : " ") + e.name;
            EXPECT_EQ(order, c.order);
        }
    }
}

TEST(MainFormData, IndexIsStoredAsTheNoArrayValue)
{
    const std::string list = mainwindowform::group0().front().properties;
    const std::string entry = std::string("Index ") + std::string("\x00\x00\x00\x80\xFF\xFF\xFF\xFF", 8);
    EXPECT_NE(list.find(entry), std::string::npos);
}

}  // namespace
