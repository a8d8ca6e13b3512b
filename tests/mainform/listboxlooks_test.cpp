// The list boxes of every window's form: the values that set one list apart
// from another, read back from the property lists as the builder reads them.
// The look is filled by member name, so a member added to it moves no value.
#include "batch/form/windowdemodfilesform.h"
#include "chain/form/chainwindowform.h"
#include "controls/controlkinds.h"
#include "mainwindow/form/mainwindowform.h"
#include "multiwaterfall/form/multiwaterfallform.h"
#include "platform/gui/kindregistry.h"
#include "platform/gui/propertylistreader.h"
#include "settings/form/settingsform.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, PropertyEntry> listProperties(const std::vector<CreationGroup>& groups, const std::string& name)
{
    registerProgramControlKinds();
    const KindRegistry::Kind* kind = KindRegistry::shared().find("Listbox");
    EXPECT_NE(kind, nullptr);
    std::map<std::string, PropertyEntry> byName;
    for (const CreationGroup& g : groups)
        for (const ControlDescription& d : g) {
            if (d.name != name || !kind)
                continue;
            EXPECT_EQ(d.kind, "Listbox");
            const PropertyListResult r = PropertyListReader::read(d.properties, kind->types);
            EXPECT_TRUE(r.ok()) << r.error;
            for (const PropertyEntry& e : r.entries)
                byName[e.name] = e;
        }
    return byName;
}

TEST(ListboxLooks, EveryListHasItsColumnsFocusRingAndTreeMark)
{
    struct Case {
        const char* window;
        std::function<std::vector<CreationGroup>()> groups;
        const char* list;
        const char* columnWidths;
        int64_t columnCount;
        bool focusRing, expandableRows, header;
        int64_t selectionType;
        bool requiresSelection;
    };
    const Case cases[] = {
        {"main", [] { return std::vector<CreationGroup>{mainwindowform::group0()}; }, "ListboxFileList", "", 1, false, true, false, 0,
         false},
        {"settings", [] { return std::vector<CreationGroup>{settingsform::group0(), settingsform::group1()}; }, "Listbox1", "1*,2*", 1,
         true, false, false, 0, false},
        {"multi-file", [] { return std::vector<CreationGroup>{multiwaterfallform::group0()}; }, "ListboxFiles", "50%,25%,35%", 3, true,
         false, false, 0, false},
        {"chain", [] { return std::vector<CreationGroup>{chainwindowform::group0()}; }, "Listbox1", "*,140,140,100,100,100", 6, true,
         false, true, 0, false},
        {"batch tree", [] { return std::vector<CreationGroup>{windowdemodfilesform::group0()}; }, "ListboxFileList", "", 1, false,
         true, false, 1, true},
        {"batch entries", [] { return std::vector<CreationGroup>{windowdemodfilesform::group0()}; }, "Listbox2", "", 4, false, false,
         true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.list);
        auto p = listProperties(c.groups(), c.list);
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p["ColumnWidths"].text, c.columnWidths);
        EXPECT_EQ(p["ColumnCount"].integer, c.columnCount);
        EXPECT_EQ(p["AllowFocusRing"].boolean, c.focusRing);
        EXPECT_EQ(p["AllowExpandableRows"].boolean, c.expandableRows);
        EXPECT_EQ(p["HasHeader"].boolean, c.header);
        EXPECT_EQ(p["RowSelectionType"].integer, c.selectionType);
        EXPECT_EQ(p["RequiresSelection"].boolean, c.requiresSelection);
    }
}

}  // namespace
