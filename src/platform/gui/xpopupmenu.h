#pragma once
// Pop-up menu. ListIndex -1 means no row, and adding rows keeps it (Qt would
// select row 0, with a signal, at the first row). Change follows every change
// of the selected row, also one made by code; an index outside -1..count-1
// changes nothing and raises nothing. InitialValue gives the rows, one per
// carriage-return-separated line.
#include "platform/gui/formcontrol.h"

#include <QComboBox>

class XPopupMenu : public QComboBox, public FormControl {
    Q_OBJECT
public:
    explicit XPopupMenu(QWidget* parent = nullptr);
    void applyProperty(const PropertyEntry& entry) override;

    void addRow(const QString& text);
    void addRows(const QStringList& rows);
    void removeAllRows();
    void removeRow(int64_t row);
    int64_t listCount() const { return count(); }
    int64_t listIndex() const { return currentIndex(); }
    void setListIndex(int64_t index);
    QString text() const { return currentText(); }
    QString rowText(int64_t row) const;

private:
    events::Plain onChange;
};
