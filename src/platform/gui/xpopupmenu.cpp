#include "platform/gui/xpopupmenu.h"

#include "platform/gui/guardedcall.h"

#include <QSignalBlocker>

XPopupMenu::XPopupMenu(QWidget* parent) : QComboBox(parent), FormControl(this, this)
{
    events_.declare("Change", onChange);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { fire("PopupMenu Change", onChange); });
}

void XPopupMenu::applyProperty(const PropertyEntry& e)
{
    if (e.name == "InitialValue") {
        removeAllRows();
        if (!e.text.empty())
            addRows(QString::fromStdString(e.text).split(QLatin1Char('\r')));
    } else if (e.name == "SelectedRowIndex" || e.name == "ListIndex") {
        setListIndex(e.integer);
    } else {
        FormControl::applyProperty(e);
    }
}

void XPopupMenu::addRow(const QString& text)
{
    const int keep = currentIndex();
    const QSignalBlocker block(this);
    addItem(text);
    setCurrentIndex(keep);
}

void XPopupMenu::addRows(const QStringList& rows)
{
    for (const QString& row : rows)
        addRow(row);
}

void XPopupMenu::removeAllRows()
{
    clear();  // raises Change when a row was selected, as the selection goes
}

void XPopupMenu::removeRow(int64_t row)
{
    if (row >= 0 && row < count())
        removeItem(static_cast<int>(row));
}

void XPopupMenu::setListIndex(int64_t index)
{
    if (index < -1 || index >= count())
        return;
    setCurrentIndex(static_cast<int>(index));
}

QString XPopupMenu::rowText(int64_t row) const
{
    if (row < 0 || row >= count())
        return {};
    return itemText(static_cast<int>(row));
}
