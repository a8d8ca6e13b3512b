#include "platform/services/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

QMessageBox::Icon qtIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Caution:
        return QMessageBox::Warning;
    case Dialogs::Icon::Stop:
        return QMessageBox::Critical;
    case Dialogs::Icon::Note:
        break;
    }
    return QMessageBox::Information;
}

std::optional<QString> chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

}

void QtDialogs::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, dialogParent());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

Dialogs::Button QtDialogs::alert(const Alert& alert)
{
    // Without a parent the box stands on its own, not as a window's sheet.
    QMessageBox box(qtIcon(alert.icon), alert.title, alert.message);
    box.setWindowModality(Qt::ApplicationModal);
    box.setInformativeText(alert.explanation);
    // However long, the details keep the box on the screen: they scroll.
    if (!alert.details.isEmpty())
        box.setDetailedText(alert.details);
    QPushButton* action = box.addButton(alert.actionCaption, QMessageBox::AcceptRole);
    QPushButton* alternate = alert.alternateVisible ? box.addButton(alert.alternateCaption, QMessageBox::ActionRole) : nullptr;
    QPushButton* cancel = alert.cancelVisible ? box.addButton(alert.cancelCaption, QMessageBox::RejectRole) : nullptr;
    box.setDefaultButton(action);
    box.exec();
    QAbstractButton* pressed = box.clickedButton();
    if (pressed && pressed == alternate)
        return Button::Alternate;
    if (pressed && pressed == action)
        return Button::Action;
    (void)cancel;
    return Button::Cancel;
}

std::optional<QString> QtDialogs::chooseFolder()
{
    return chosen(QFileDialog::getExistingDirectory(dialogParent(), QString(), QString(), QFileDialog::ShowDirsOnly));
}

QStringList QtDialogs::openFiles(const QString& prompt)
{
    return QFileDialog::getOpenFileNames(dialogParent(), prompt);
}

std::optional<QString> QtDialogs::saveFile(const QString& proposedName, const QString& filter)
{
    return chosen(QFileDialog::getSaveFileName(dialogParent(), QString(), proposedName, filter));
}

std::optional<QString> QtDialogs::openFile(const QString& filter)
{
    return chosen(QFileDialog::getOpenFileName(dialogParent(), QString(), QString(), filter));
}
