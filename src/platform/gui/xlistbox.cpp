#include "platform/gui/xlistbox.h"

#include "platform/gui/columnwidths.h"
#include "platform/gui/guardedcall.h"
#include "platform/gui/inputmodifiers.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <set>

namespace {

// A row: its tag and which of its cells may be edited.
class ListRow : public QTreeWidgetItem {
public:
    explicit ListRow(bool folder) : folder(folder)
    {
        if (folder)
            setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        setFlags(flags() | Qt::ItemIsEditable);
    }
    bool folder;
    std::any tag;
    std::set<int> editableCells;
    // Where the row stood when last indexed: right only while the list's
    // rows at that index is this row (XListBox::rowOf checks).
    int64_t rowIndex = -1;
};

ListRow* asRow(QTreeWidgetItem* item)
{
    return static_cast<ListRow*>(item);
}

const ListRow* asRow(const QTreeWidgetItem* item)
{
    return static_cast<const ListRow*>(item);
}

QAction* showMenu(QMenu& menu, const QPoint& globalPos)
{
    return menu.exec(globalPos);
}

XListBox::MenuPresenter& presenter()
{
    static XListBox::MenuPresenter p = showMenu;
    return p;
}

}  // namespace

// Opens an editor only on the cells (or columns) marked editable, and keeps
// the one it opened for commitEdit.
class XListBox::CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(XListBox* list) : QStyledItemDelegate(list), list_(list) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        if (!list_->isCellEditable(index))
            return nullptr;
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        list_->editor_ = editor;
        return editor;
    }

private:
    XListBox* list_;
};

XListBox::XListBox(QWidget* parent) : QTreeWidget(parent), FormControl(this, this)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new CellDelegate(this));
    header()->setStretchLastSection(false);
    events_.declare("Change", onChange);
    events_.declare("ExpandRow", onExpandRow);
    events_.declare("CollapseRow", onCollapseRow);
    events_.declare("CellClick", onCellClick);
    events_.declare("ConstructContextualMenu", onConstructContextualMenu);
    events_.declare("ContextualMenuAction", onContextualMenuAction);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) { expandedItem(i); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* i) { collapsedItem(i); });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
}

void XListBox::applyProperty(const PropertyEntry& e)
{
    if (e.name == "ColumnCount" && e.integer >= 1 && e.integer <= 256) {
        setColumnCount(static_cast<int>(e.integer));
        applyColumnWidths();
    } else if (e.name == "HasHeader") {
        setHeaderHidden(!e.asBool());
    } else if (e.name == "ColumnWidths") {
        setColumnWidths(QString::fromStdString(e.text));
    } else if (e.name == "AllowExpandableRows") {
        setRootIsDecorated(e.asBool());
    } else if (e.name == "RowSelectionType") {
        setSelectionMode(e.integer == 1 ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
    } else if (e.name == "RequiresSelection") {
        requiresSelection_ = e.asBool();
    } else if (e.name == "HasVerticalScrollbar") {
        setVerticalScrollBarPolicy(e.asBool() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    } else if (e.name == "HasHorizontalScrollbar") {
        setHorizontalScrollBarPolicy(e.asBool() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    } else if (e.name == "HasBorder") {
        setFrameShape(e.asBool() ? QFrame::StyledPanel : QFrame::NoFrame);
    } else if (e.name == "InitialValue") {
        if (!e.text.empty())
            for (const QString& line : QString::fromStdString(e.text).split(QLatin1Char('\r')))
                addRow(line.split(QLatin1Char('\t')));
    } else {
        FormControl::applyProperty(e);
    }
}

const std::vector<QTreeWidgetItem*>& XListBox::rows() const
{
    if (rowsDirty_) {
        rows_.clear();
        std::vector<QTreeWidgetItem*> stack;
        for (int i = topLevelItemCount() - 1; i >= 0; --i)
            stack.push_back(topLevelItem(i));
        while (!stack.empty()) {
            QTreeWidgetItem* it = stack.back();
            stack.pop_back();
            rows_.push_back(it);
            for (int i = it->childCount() - 1; i >= 0; --i)
                stack.push_back(it->child(i));
        }
        rowsDirty_ = false;
        indexedRows_ = 0;
        indexRows();
    }
    return rows_;
}

void XListBox::indexRows() const
{
    for (size_t i = indexedRows_; i < rows_.size(); ++i)
        asRow(rows_[i])->rowIndex = static_cast<int64_t>(i);
    indexedRows_ = rows_.size();
}

QTreeWidgetItem* XListBox::item(int64_t row) const
{
    const auto& r = rows();
    if (row < 0 || row >= static_cast<int64_t>(r.size()))
        return nullptr;
    return r[size_t(row)];
}

int64_t XListBox::rowOf(const QTreeWidgetItem* target) const
{
    if (!target)
        return -1;
    const auto& r = rows();
    const ListRow* row = asRow(target);
    const auto indexed = [&] {
        return row->rowIndex >= 0 && size_t(row->rowIndex) < r.size() && r[size_t(row->rowIndex)] == target;
    };
    if (!indexed())
        indexRows();  // rows inserted above it have moved it down
    return indexed() ? row->rowIndex : -1;
}

int64_t XListBox::listCount() const
{
    return static_cast<int64_t>(rows().size());
}

// Constant time while the row list is current: a top-level row goes at its
// end, a child right after the expanding row's last descendant. A list
// rebuilt after a removal is read once, at the first append after it.
void XListBox::append(QTreeWidgetItem* row)
{
    if (rowsDirty_) {
        if (insertParent_)
            insertParent_->addChild(row);
        else
            addTopLevelItem(row);
        rowsChanged();
        lastIndex_ = rowOf(row);
        return;
    }
    size_t at = rows_.size();
    if (insertParent_) {
        QTreeWidgetItem* last = insertParent_;
        while (last->childCount() > 0)
            last = last->child(last->childCount() - 1);
        const int64_t lastRow = rowOf(last);
        if (lastRow < 0) {  // the expanding row is not in the list: read it anew
            insertParent_->addChild(row);
            rowsChanged();
            lastIndex_ = rowOf(row);
            return;
        }
        at = size_t(lastRow) + 1;
        insertParent_->addChild(row);
    } else {
        addTopLevelItem(row);
    }
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), row);
    asRow(row)->rowIndex = static_cast<int64_t>(at);
    // The rows below `at` have moved down: their indexes are read again when asked.
    if (indexedRows_ >= at)
        indexedRows_ = at + 1;
    lastIndex_ = static_cast<int64_t>(at);
}

void XListBox::addRow(const QString& text)
{
    addRow(QStringList{text});
}

void XListBox::addRow(const QStringList& cells)
{
    auto* row = new ListRow(false);
    for (int c = 0; c < cells.size(); ++c)
        row->setText(c, cells[c]);
    append(row);
}

void XListBox::addFolder(const QString& text)
{
    auto* row = new ListRow(true);
    row->setText(0, text);
    append(row);
}

void XListBox::removeRow(int64_t row)
{
    delete item(row);
    rowsChanged();
}

void XListBox::removeAllRows()
{
    clear();
    rowsChanged();
    lastIndex_ = -1;
}

int64_t XListBox::listIndex() const
{
    const auto sel = selectedItems();
    if (sel.isEmpty())
        return -1;
    int64_t best = -1;
    for (QTreeWidgetItem* i : sel) {
        const int64_t r = rowOf(i);
        if (best < 0 || (r >= 0 && r < best))
            best = r;
    }
    return best;
}

void XListBox::setListIndex(int64_t row)
{
    if (row == -1) {
        clearSelection();
        return;
    }
    QTreeWidgetItem* it = item(row);
    if (!it)
        return;
    setCurrentItem(it, 0, QItemSelectionModel::ClearAndSelect);
}

bool XListBox::selected(int64_t row) const
{
    // The selection model, not the item's own flag: that flag misses a
    // selection restored while the item's deselection is still running.
    QTreeWidgetItem* it = item(row);
    return it && selectionModel()->isSelected(indexFromItem(it));
}

void XListBox::setSelected(int64_t row, bool on)
{
    if (QTreeWidgetItem* it = item(row))
        it->setSelected(on);
}

const std::any& XListBox::rowTag(int64_t row) const
{
    static const std::any none;
    QTreeWidgetItem* it = item(row);
    return it ? asRow(it)->tag : none;
}

void XListBox::setRowTag(int64_t row, std::any tag)
{
    if (QTreeWidgetItem* it = item(row))
        asRow(it)->tag = std::move(tag);
}

bool XListBox::rowIsFolder(int64_t row) const
{
    QTreeWidgetItem* it = item(row);
    return it && asRow(it)->folder;
}

int64_t XListBox::rowDepth(int64_t row) const
{
    int64_t depth = 0;
    for (QTreeWidgetItem* it = item(row); it && it->parent(); it = it->parent())
        ++depth;
    return depth;
}

bool XListBox::expanded(int64_t row) const
{
    QTreeWidgetItem* it = item(row);
    return it && it->isExpanded();
}

void XListBox::setExpanded(int64_t row, bool open)
{
    QTreeWidgetItem* it = item(row);
    if (!it || !asRow(it)->folder || it->isExpanded() == open)
        return;
    if (open)
        expandItem(it);
    else
        collapseItem(it);
}

void XListBox::expandedItem(QTreeWidgetItem* it)
{
    QTreeWidgetItem* outer = insertParent_;
    insertParent_ = it;
    fire("Listbox ExpandRow", onExpandRow, rowOf(it));
    insertParent_ = outer;
}

void XListBox::collapsedItem(QTreeWidgetItem* it)
{
    fire("Listbox CollapseRow", onCollapseRow, rowOf(it));
    const QList<QTreeWidgetItem*> children = it->takeChildren();
    rowsChanged();
    qDeleteAll(children);
}

void XListBox::selectionChanged()
{
    if (restoringSelection_)
        return;
    if (requiresSelection_ && selectedItems().isEmpty() && lastSelected_.isValid()) {
        // The user cannot take away the last selected row.
        restoringSelection_ = true;
        if (QTreeWidgetItem* it = itemFromIndex(lastSelected_))
            it->setSelected(true);
        restoringSelection_ = false;
        return;
    }
    const auto sel = selectedItems();
    lastSelected_ = sel.isEmpty() ? QPersistentModelIndex() : QPersistentModelIndex(indexFromItem(sel.last()));
    fire("Listbox Change", onChange);
}

QString XListBox::cell(int64_t row, int64_t column) const
{
    QTreeWidgetItem* it = item(row);
    if (!it || column < 0 || column >= columnCount())
        return {};
    return it->text(static_cast<int>(column));
}

void XListBox::setCell(int64_t row, int64_t column, const QString& text)
{
    QTreeWidgetItem* it = item(row);
    if (it && column >= 0 && column < columnCount())
        it->setText(static_cast<int>(column), text);
}

void XListBox::setHeading(int64_t column, const QString& text)
{
    if (column >= 0 && column < columnCount())
        headerItem()->setText(static_cast<int>(column), text);
}

void XListBox::setColumnWidths(const QString& widthText)
{
    columnWidths_ = widthText;
    applyColumnWidths();
}

void XListBox::applyColumnWidths()
{
    const auto widths = ColumnWidths::resolve(columnWidths_, columnCount(), viewport()->width());
    for (size_t c = 0; c < widths.size(); ++c)
        header()->resizeSection(static_cast<int>(c), widths[c]);
}

void XListBox::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    applyColumnWidths();
}

void XListBox::setCellEditable(int64_t row, int64_t column, bool editable)
{
    QTreeWidgetItem* it = item(row);
    if (!it || column < 0)
        return;
    if (editable)
        asRow(it)->editableCells.insert(static_cast<int>(column));
    else
        asRow(it)->editableCells.erase(static_cast<int>(column));
}

void XListBox::setColumnEditable(int64_t column, bool editable)
{
    if (column < 0 || column >= 256)
        return;
    if (editableColumns_.size() <= size_t(column))
        editableColumns_.resize(size_t(column) + 1, false);
    editableColumns_[size_t(column)] = editable;
}

bool XListBox::columnEditable(int64_t column) const
{
    return column >= 0 && size_t(column) < editableColumns_.size() && editableColumns_[size_t(column)];
}

bool XListBox::isCellEditable(const QModelIndex& index) const
{
    const int column = index.column();
    if (columnEditable(column))
        return true;
    QTreeWidgetItem* it = itemFromIndex(index);
    return it && asRow(it)->editableCells.count(column) != 0;
}

void XListBox::editCell(int64_t row, int64_t column)
{
    QTreeWidgetItem* it = item(row);
    if (it && column >= 0 && column < columnCount())
        editItem(it, static_cast<int>(column));
}

bool XListBox::commitEdit()
{
    QWidget* editor = editor_.data();
    // A closed editor is hidden at once and deleted later.
    if (!editor || editor->isHidden() || state() != EditingState)
        return false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

// The list sets no edit trigger of Qt's, so only code (editItem, which
// forces) and this opens editors: a double-click or F2 on a cell of a
// typed-in column. Whatever Qt's own handling does with the event comes first.
bool XListBox::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (QTreeWidget::edit(index, trigger, event))
        return true;
    if ((trigger != DoubleClicked && trigger != EditKeyPressed) || !columnEditable(index.column()))
        return false;
    return QTreeWidget::edit(index, AllEditTriggers, nullptr);
}

int64_t XListBox::scrollPosition() const
{
    return verticalScrollBar()->value();
}

void XListBox::setScrollPosition(int64_t row)
{
    verticalScrollBar()->setValue(static_cast<int>(std::clamp<int64_t>(row, 0, INT_MAX)));
}

int64_t XListBox::rowFromXY(int64_t x, int64_t y) const
{
    return rowOf(itemAt(QPoint(int(x), int(y))));
}

int64_t XListBox::columnFromXY(int64_t x, int64_t) const
{
    return header()->logicalIndexAt(int(x));
}

void XListBox::mousePressEvent(QMouseEvent* event)
{
    const bool contextual = InputModifiers::isContextualClick(event->button(), event->modifiers());
    InputModifiers::record(event->modifiers(), contextual);
    const QPoint p = event->position().toPoint();
    pressedCell_ = QPersistentModelIndex();
    QTreeWidgetItem* it = itemAt(p);
    const int column = header()->logicalIndexAt(p.x());
    if (it && column >= 0 && onCellClick) {
        const QRect rowRect = visualItemRect(it);
        const int cellX = p.x() - header()->sectionViewportPosition(column);
        if (fireFor("Listbox CellClick", false, onCellClick, rowOf(it), int64_t(column), int64_t(cellX),
                    int64_t(p.y() - rowRect.top()))) {
            event->accept();
            return;
        }
    }
    if (event->button() == Qt::LeftButton && !contextual)
        pressedCell_ = indexAt(p);
    QTreeWidget::mousePressEvent(event);
}

// A plain click, pressed and released on one cell of a typed-in column,
// opens that cell's editor.
void XListBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex pressed = pressedCell_;
    pressedCell_ = QPersistentModelIndex();
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !pressed.isValid() || state() == EditingState)
        return;
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at == pressed && columnEditable(at.column()))
        QTreeWidget::edit(at);
}

void XListBox::setMenuPresenter(MenuPresenter p)
{
    presenter() = p ? std::move(p) : XListBox::MenuPresenter(showMenu);
}

void XListBox::contextMenuEvent(QContextMenuEvent* event)
{
    if (!onConstructContextualMenu) {
        QTreeWidget::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    const QPoint p = event->pos();
    const bool show = fireFor("Listbox ConstructContextualMenu", false, onConstructContextualMenu, menu,
                              int64_t(p.x()), int64_t(p.y()));
    event->accept();
    if (!show || menu.isEmpty())
        return;  // an empty menu is not shown
    if (QAction* chosen = presenter()(menu, event->globalPos()))
        fireFor("Listbox ContextualMenuAction", false, onContextualMenuAction, chosen);
}
