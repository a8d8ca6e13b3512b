// The list box addressed by flat visible row index, with folder rows.
#include "platform/gui/columnwidths.h"
#include "platform/gui/xlistbox.h"
#include "testbinding.h"


#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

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
    bindEvent<void(int64_t)>(l, "ExpandRow", [&](int64_t row) {
        const std::string name = l.cell(row, 0).toStdString();
        l.addFolder(QString::fromStdString(name + "/sub"));
        l.addRow(QString::fromStdString(name + "/file"));
    });
    bindEvent<void(int64_t)>(l, "CollapseRow", [&](int64_t row) { collapsed.push_back(row); });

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

// Rows inserted above a row, or removed above it, move it: every lookup by
// row (the selection, the expand and collapse rows, the last index) follows.
TEST(ListBox, RowNumbersFollowInsertionsAndRemovalsAboveThem)
{
    XListBox l;
    std::vector<int64_t> expandedRows, collapsedRows, lastIndexes;
    bindEvent<void(int64_t)>(l, "ExpandRow", [&](int64_t row) {
        expandedRows.push_back(row);
        const std::string name = l.cell(row, 0).toStdString();
        for (int i = 1; i <= 2; ++i) {
            l.addRow(QString::fromStdString(name + "/" + std::to_string(i)));
            lastIndexes.push_back(l.lastIndex());
        }
    });
    bindEvent<void(int64_t)>(l, "CollapseRow", [&](int64_t row) { collapsedRows.push_back(row); });

    l.addRow("a");
    l.addFolder("b");
    l.addFolder("c");
    l.addRow("d");
    l.setListIndex(3);
    EXPECT_EQ(l.cell(l.listIndex(), 0), "d");

    l.setExpanded(1, true);
    EXPECT_EQ(texts(l), (std::vector<std::string>{"a", "b", " b/1", " b/2", "c", "d"}));
    EXPECT_EQ(lastIndexes, (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(l.listIndex(), 5);
    l.setExpanded(4, true);
    EXPECT_EQ(lastIndexes, (std::vector<int64_t>{2, 3, 5, 6}));
    EXPECT_EQ(l.listIndex(), 7);

    l.removeRow(0);
    EXPECT_EQ(l.listIndex(), 6);
    EXPECT_EQ(l.cell(6, 0), "d");
    l.addRow("e");
    EXPECT_EQ(l.lastIndex(), 7);
    l.setExpanded(0, false);
    EXPECT_EQ(texts(l), (std::vector<std::string>{"b", "c", " c/1", " c/2", "d", "e"}));
    EXPECT_EQ(l.listIndex(), 4);
    l.setExpanded(0, true);
    EXPECT_EQ(expandedRows, (std::vector<int64_t>{1, 4, 0}));
    EXPECT_EQ(collapsedRows, (std::vector<int64_t>{0}));
    EXPECT_EQ(lastIndexes.back(), 2);
    EXPECT_EQ(l.listIndex(), 6);
    l.addRow("f");
    EXPECT_EQ(l.lastIndex(), 8);
    EXPECT_EQ(texts(l), (std::vector<std::string>{"b", " b/1", " b/2", "c", " c/1", " c/2", "d", "e", "f"}));
    l.resize(300, 600);
    l.show();
    QApplication::processEvents();
    const int rowHeight = l.visualItemRect(l.topLevelItem(0)).height();
    ASSERT_GT(rowHeight, 0);
    for (int64_t r = 0; r < l.listCount(); ++r)
        EXPECT_EQ(l.rowFromXY(5, rowHeight * r + rowHeight / 2), r) << r;
}

TEST(ListBox, TagsAndSelectionByRow)
{
    XListBox l;
    int changes = 0;
    bindEvent<void()>(l, "Change", [&] { ++changes; });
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

namespace {

void press(QWidget* w, Qt::MouseButton button, QPoint p)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), w->mapToGlobal(QPointF(p)), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(ListBox, CellClickTakenKeepsTheSelection)
{
    for (bool take : {true, false}) {
        XListBox l;
        l.resize(200, 200);
        l.show();
        l.addRow("one");
        l.addRow("two");
        std::vector<int64_t> clicked;
        bindEvent<bool(int64_t, int64_t, int64_t, int64_t)>(l, "CellClick", [&](int64_t row, int64_t col, int64_t, int64_t) {
            clicked.push_back(row);
            clicked.push_back(col);
            return take;
        });
        const QRect r = l.visualItemRect(l.topLevelItem(1));
        press(l.viewport(), Qt::LeftButton, r.center());
        EXPECT_EQ(clicked, (std::vector<int64_t>{1, 0}));
        EXPECT_EQ(l.listIndex(), take ? -1 : 1) << take;
    }
}

TEST(ListBox, ContextualMenuIsBuiltByTheHandlerAndEmptyOnesAreNotShown)
{
    for (bool fill : {true, false}) {
        XListBox l;
        l.resize(200, 200);
        int shown = 0;
        QString chosen;
        XListBox::setMenuPresenter([&](QMenu& menu, const QPoint&) {
            ++shown;
            return menu.actions().value(1);
        });
        bindEvent<bool(QMenu&, int64_t, int64_t)>(l, "ConstructContextualMenu", [&](QMenu& m, int64_t, int64_t) {
            if (fill) {
                m.addAction("Add  Entry");
                m.addAction("Delete  Entry");
            }
            return true;
        });
        bindEvent<bool(QAction*)>(l, "ContextualMenuAction", [&](QAction* a) {
            chosen = a->text();
            return true;
        });
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), l.viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(l.viewport(), &e);
        EXPECT_EQ(shown, fill ? 1 : 0);
        EXPECT_EQ(chosen, fill ? QString("Delete  Entry") : QString());
    }
    XListBox::setMenuPresenter(nullptr);
}

TEST(ListBox, RequiresSelectionKeepsTheLastRow)
{
    XListBox l;
    l.setSelectionMode(QAbstractItemView::ExtendedSelection);
    PropertyEntry entry;
    entry.name = "RequiresSelection";
    entry.type = PropertyType::Boolean;
    entry.boolean = true;
    l.applyProperty(entry);
    l.addRow("a");
    l.addRow("b");
    l.setListIndex(1);
    l.setSelected(1, false);
    EXPECT_TRUE(l.selected(1));
}

TEST(ListBox, ColumnWidthTexts)
{
    struct Case {
        const char* widthText;
        int columns;
        int width;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"", 1, 300, {300}},
        {"*,140,140,100,100,100", 6, 780, {200, 140, 140, 100, 100, 100}},
        {"50%,25%,35%", 3, 220, {100, 50, 70}},
        {"1*,2*", 2, 300, {100, 200}},
        {"100", 2, 300, {100, 200}},
        {"400,50%", 2, 300, {400, 0}},
        {"junk,*", 2, 100, {50, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnWidths::resolve(c.widthText, c.columns, c.width), c.expected) << c.widthText;
}

}  // namespace

namespace {

// Which cells a user opens for typing: only those of a column whose cell
// type is the text field. A cell marked editable on its own (the recording
// list's rename) opens only when code asks, as it always did.
TEST(ListBox, AUsersClickDoubleClickOrF2OpensOnlyTheCellsOfATypedInColumn)
{
    enum class How { Click, DoubleClick, F2, Code };
    struct Case {
        const char* name;
        int column;
        How how;
        bool opens;
    };
    const Case cases[] = {
        {"typed-in column, click", 0, How::Click, true},
        {"typed-in column, double-click", 0, How::DoubleClick, true},
        {"typed-in column, F2", 0, How::F2, true},
        {"typed-in column, editCell", 0, How::Code, true},
        {"cell marked editable, click", 1, How::Click, false},
        {"cell marked editable, double-click", 1, How::DoubleClick, false},
        {"cell marked editable, F2", 1, How::F2, false},
        {"cell marked editable, editCell", 1, How::Code, true},
        {"plain column, click", 2, How::Click, false},
        {"plain column, F2", 2, How::F2, false},
        {"plain column, editCell", 2, How::Code, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XListBox l;
        l.setColumnCount(3);
        l.resize(300, 200);
        l.addRow(QStringList{"a", "b", "c"});
        l.setColumnEditable(0, true);
        l.setCellEditable(0, 1, true);
        l.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&l, 30000));
        l.activateWindow();
        QApplication::setActiveWindow(&l);
        const QPoint at = l.viewport()->mapTo(&l, l.visualRect(l.model()->index(0, c.column)).center());
        switch (c.how) {
        case How::Click:
            QTest::mouseClick(l.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            break;
        case How::DoubleClick:
            QTest::mouseDClick(l.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            break;
        case How::F2:
            l.setCurrentIndex(l.model()->index(0, c.column));
            QTest::keyClick(l.windowHandle(), Qt::Key_F2);
            break;
        case How::Code:
            l.editCell(0, c.column);
            break;
        }
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_EQ(editor != nullptr && l.viewport()->isAncestorOf(editor), c.opens);
        if (!editor)
            continue;
        QTest::keyClick(l.windowHandle(), Qt::Key_X);
        // a command that reads the cells keeps the text being typed
        EXPECT_TRUE(l.commitEdit());
        EXPECT_EQ(l.cell(0, c.column), "x");
        EXPECT_FALSE(l.commitEdit()) << "no editor is left open";
    }
}

}  // namespace
