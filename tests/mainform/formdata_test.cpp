// The main window's form rows: every control in creation order with its kind,
// its bindings and a property list that reads back to the design values.
#include "expectedform.h"
#include "controls/controlkinds.h"
#include "mainwindow/form/mainwindowform.h"
#include "platform/gui/kindregistry.h"
#include "platform/gui/propertylistreader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A property list read as the builder reads it: typed by the kind's declared
// properties, so a name the kind does not declare, or a wrong width, fails.
using Entry = PropertyEntry;

std::vector<Entry> decode(const std::string& bytes, const std::string& kind)
{
    registerProgramControlKinds();
    const KindRegistry::Kind* k = KindRegistry::shared().find(kind);
    EXPECT_NE(k, nullptr) << kind;
    if (!k)
        return {};
    PropertyListResult r = PropertyListReader::read(bytes, k->types);
    EXPECT_TRUE(r.ok()) << kind << ": " << r.error;
    return r.entries;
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
        EXPECT_EQ(props["Index"].asInteger(), kNotAControlArray);
        EXPECT_EQ(props["Left"].asInteger(), want.left);
        EXPECT_EQ(props["Top"].asInteger(), want.top);
        EXPECT_EQ(props["Width"].asInteger(), want.width);
        EXPECT_EQ(props["Height"].asInteger(), want.height);
        std::string locks;
        if (props["LockLeft"].boolean) locks += 'L';
        if (props["LockTop"].boolean) locks += 'T';
        if (props["LockRight"].boolean) locks += 'R';
        if (props["LockBottom"].boolean) locks += 'B';
        EXPECT_EQ(locks, want.locks);
        EXPECT_EQ(props["TabIndex"].asInteger(), want.tabIndex);
        EXPECT_EQ(props["TabStop"].asInteger(), 1);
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
        EXPECT_EQ(p["Value"].asInteger(), r.value);
        EXPECT_EQ(p.count("MinimumValue") ? p["MinimumValue"].asInteger() : 0, r.minimum);
        EXPECT_EQ(p["MaximumValue"].asInteger(), r.maximum);
    }
    for (const auto& t : expected::kTimers) {
        auto p = find(t.name);
        EXPECT_EQ(p["RunMode"].asInteger(), 2);
        EXPECT_EQ(p["Period"].asInteger(), t.periodMs);
        EXPECT_EQ(p["Enabled"].asInteger(), 1);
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
