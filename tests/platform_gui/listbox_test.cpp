// The list box addressed by flat visible row index, with folder rows.
#include "platform/gui/xlistbox.h"


#include <gtest/gtest.h>

namespace {

// Binds handlers straight to the list's events, as the builder would.
template <class Sig>
void bind(XListBox& list, const std::string& event, std::function<Sig> f)
{
    std::string error;
    ASSERT_TRUE(list.events().bind(event, std::any(f), error)) << error;
}

std::vector<std::string> texts(const XListBox& l)
{
    std::vector<std::string> out;
    for (int64_t r = 0; r < l.listCount(); ++r)
        out.push_back(std::string(l.rowDepth(r), ' ') + l.cell(r, 0).toStdString());
    return out;
}

TEST(ListBox, RowsAddedDuringExpandBecomeChildrenAndCollapseRemovesThem)
{
    XListBox l;
    std::vector<int64_t> collapsed;
    bind<void(int64_t)>(l, "ExpandRow", [&](int64_t row) {
        const std::string name = l.cell(row, 0).toStdString();
        l.addFolder(QString::fromStdString(name + "/sub"));
        l.addRow(QString::fromStdString(name + "/file"));
    });
    bind<void(int64_t)>(l, "CollapseRow", [&](int64_t row) { collapsed.push_back(row); });

    l.addFolder("a");
    l.addFolder("b");
    l.addRow("c");
    EXPECT_EQ(l.listCount(), 3);
    EXPECT_EQ(l.lastIndex(), 2);

    l.setExpanded(1, true);
    EXPECT_EQ(texts(l), (std::vector<std::string>{"a", "b", " b/sub", " b/file", "c"}));
    EXPECT_TRUE(l.expanded(1));
    l.setExpanded(2, true);
    EXPECT_EQ(texts(l), (std::vector<std::string>{"a", "b", " b/sub", "  b/sub/sub", "  b/sub/file", " b/file", "c"}));

    l.setExpanded(1, false);
    EXPECT_EQ(collapsed, (std::vector<int64_t>{1}));
    EXPECT_EQ(texts(l), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(l.expanded(1));
    l.addRow("d");  // no longer inside an expansion: at the end
    EXPECT_EQ(texts(l).back(), "d");
}

TEST(ListBox, TagsAndSelectionByRow)
{
    XListBox l;
    int changes = 0;
    bind<void()>(l, "Change", [&] { ++changes; });
    for (int i = 0; i < 4; ++i) {
        l.addRow(QString::number(i));
        l.setRowTag(l.lastIndex(), std::any(i * 10));
    }
    EXPECT_EQ(std::any_cast<int>(l.rowTag(2)), 20);
    EXPECT_FALSE(l.rowTag(9).has_value());
    EXPECT_EQ(l.listIndex(), -1);

    l.setListIndex(2);
    EXPECT_EQ(l.listIndex(), 2);
    EXPECT_EQ(changes, 1);
    l.setListIndex(7);  // out of range: nothing
    l.setListIndex(-5);
    EXPECT_EQ(l.listIndex(), 2);
    EXPECT_EQ(changes, 1);
    l.setListIndex(-1);
    EXPECT_EQ(l.listIndex(), -1);
    EXPECT_EQ(changes, 2);
}

TEST(ListBox, CellsColumnsAndRemoval)
{
    XListBox l;
    l.setColumnCount(3);
    l.addRow(QStringList{"x", "y", "z"});
    l.addRow(QStringList{"1", "2"});
    EXPECT_EQ(l.cell(0, 2), "z");
    EXPECT_EQ(l.cell(1, 2), "");
    EXPECT_EQ(l.cell(1, 9), "");
    l.setCell(1, 2, "3");
    EXPECT_EQ(l.cell(1, 2), "3");
    l.removeRow(0);
    EXPECT_EQ(l.listCount(), 1);
    EXPECT_EQ(l.cell(0, 0), "1");
    l.removeRow(5);
    l.removeAllRows();
    EXPECT_EQ(l.listCount(), 0);
}

}  // namespace
