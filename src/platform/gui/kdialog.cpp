#include "platform/gui/kdialog.h"

#include "platform/gui/formcontent.h"
#include "platform/gui/windowdesign.h"

#include <QVBoxLayout>

KDialog::KDialog(QWidget* parent) : QDialog(parent), FormHost(this)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content());
}

KDialog::~KDialog() = default;

void KDialog::applyWindowProperties(const std::string& list)
{
    const WindowDesign d = WindowDesign::read(list, designSize());
    if (d.title)
        setWindowTitle(*d.title);
    setWindowFlags(d.flags());
    setWindowModality(d.type == 1 ? Qt::ApplicationModal : Qt::NonModal);
    setDesignSize(d.size);
    if (d.resizeable) {
        setMinimumSize(d.minimum);
        setMaximumSize(d.maximum);
        resize(d.size);
    } else {
        setFixedSize(d.size);
    }
}
