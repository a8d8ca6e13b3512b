#pragma once
// Base of the modal windows (the progress window): a QDialog whose whole area
// is the form's content, built from a form description by build() (FormHost).
// It never shows itself; its owner runs it with exec(). Closing it by its
// close box rejects it.
#include "platform/gui/formhost.h"

#include <QDialog>

class KDialog : public QDialog, public FormHost {
    Q_OBJECT
public:
    explicit KDialog(QWidget* parent = nullptr);
    ~KDialog() override;

protected:
    // Layout step: the window's own property list (Type 1: application modal).
    void applyWindowProperties(const std::string& list);
};
