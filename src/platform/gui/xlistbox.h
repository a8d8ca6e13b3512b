#pragma once
// List box over QTreeWidget, addressed as the framework does: by the flat
// index of the visible rows (0 = top row). Rows are plain rows or folder rows
// that expand and collapse. Rows added while an ExpandRow handler runs become
// children of the expanding row; collapsing a row removes its descendants
// (after its CollapseRow handler ran), so every existing row is a visible row.
//
// Events: Change (the selection changed, once per change, also by code),
// ExpandRow(row), CollapseRow(row), CellClick(row, column, x, y) -> true
// takes the click (x, y in the cell), ConstructContextualMenu(menu, x, y) and
// ContextualMenuAction(item), Open.
//
// Typing into cells: a column whose cell type is the editable text field
// (setColumnEditable) opens a cell's one-line editor on a plain click, a
// double-click or F2; Enter or leaving the cell keeps the typed text, Escape
// drops it. A cell marked editable on its own (setCellEditable) opens only
// when code asks (editCell). The text lands in the cell that cell() reads.
#include "platform/gui/formcontrol.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeWidget>

#include <any>
#include <functional>
#include <vector>

class QMenu;
class QAction;

class XListBox : public QTreeWidget, public FormControl {
    Q_OBJECT
public:
    explicit XListBox(QWidget* parent = nullptr);
    void applyProperty(const PropertyEntry& entry) override;

    // Rows: appended at the end, or under the expanding row during ExpandRow.
    void addRow(const QString& text);
    void addRow(const QStringList& cells);
    void addFolder(const QString& text);
    int64_t lastIndex() const { return lastIndex_; }
    int64_t listCount() const;
    void removeRow(int64_t row);
    void removeAllRows();

    // -1: no row. Setting an index outside -1..count-1 changes nothing.
    int64_t listIndex() const;
    void setListIndex(int64_t row);
    bool selected(int64_t row) const;
    void setSelected(int64_t row, bool on);

    const std::any& rowTag(int64_t row) const;
    void setRowTag(int64_t row, std::any tag);
    bool rowIsFolder(int64_t row) const;
    int64_t rowDepth(int64_t row) const;

    bool expanded(int64_t row) const;
    void setExpanded(int64_t row, bool open);

    QString cell(int64_t row, int64_t column) const;
    void setCell(int64_t row, int64_t column, const QString& text);
    void setHeading(int64_t column, const QString& text);
    void setColumnWidths(const QString& widthText);
    void setCellEditable(int64_t row, int64_t column, bool editable);
    void setColumnEditable(int64_t column, bool editable);
    bool columnEditable(int64_t column) const;
    void editCell(int64_t row, int64_t column);
    // Keeps the text of the cell editor still open, if any, and closes it:
    // for a command that reads the cells while the user may be typing.
    // True when an editor was open.
    bool commitEdit();

    int64_t scrollPosition() const;
    void setScrollPosition(int64_t row);
    int64_t rowFromXY(int64_t x, int64_t y) const;
    int64_t columnFromXY(int64_t x, int64_t y) const;

    // How a contextual menu is shown and answered; tests replace it (null: the real menu).
    using MenuPresenter = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
    static void setMenuPresenter(MenuPresenter presenter);

    bool isCellEditable(const QModelIndex& index) const;

    using QTreeWidget::edit;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class CellDelegate;

    QTreeWidgetItem* item(int64_t row) const;
    int64_t rowOf(const QTreeWidgetItem* item) const;
    const std::vector<QTreeWidgetItem*>& rows() const;
    void indexRows() const;
    void rowsChanged() { rowsDirty_ = true; }
    void append(QTreeWidgetItem* item);
    void expandedItem(QTreeWidgetItem* item);
    void collapsedItem(QTreeWidgetItem* item);
    void selectionChanged();
    void applyColumnWidths();

    events::Plain onChange;
    events::Row onExpandRow;
    events::Row onCollapseRow;
    events::CellClick onCellClick;
    events::ConstructContextualMenu onConstructContextualMenu;
    events::ContextualMenuAction onContextualMenuAction;

    // Every row in visible order, read anew from the tree when dirty and
    // otherwise kept by append; the first indexedRows_ of them know their index.
    mutable std::vector<QTreeWidgetItem*> rows_;
    mutable bool rowsDirty_ = true;
    mutable size_t indexedRows_ = 0;
    QTreeWidgetItem* insertParent_ = nullptr;
    int64_t lastIndex_ = -1;
    QString columnWidths_;
    std::vector<bool> editableColumns_;
    bool requiresSelection_ = false;
    bool restoringSelection_ = false;
    QPersistentModelIndex lastSelected_;
    QPersistentModelIndex pressedCell_; // where a plain click began
    QPointer<QWidget> editor_;          // the last cell editor opened
};
