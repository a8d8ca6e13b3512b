#pragma once
// Dialogs shown with Qt's message box and file dialogs.
#include "platform/services/dialogs.h"

class QtDialogs : public Dialogs {
public:
    Button alert(const Alert& alert) override;
    std::optional<QString> chooseFolder() override;
    QStringList openFiles(const QString& prompt) override;
    std::optional<QString> saveFile(const QString& proposedName, const QString& filter) override;
    std::optional<QString> openFile(const QString& filter) override;

protected:
    void showMessage(const QString& text) override;
};
