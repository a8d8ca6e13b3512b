#pragma once
// An entry of the "Select Demod File Directory" submenu: its caption is a
// saved demod directory's path; choosing it makes that folder the main
// window's demod directory (App::SetDemodDirectoryFromPath).
#include <QAction>

class DemodDirectoryMenuItemClass : public QAction {
    Q_OBJECT
public:
    DemodDirectoryMenuItemClass(const QString& path, QObject* parent);

    // The path as saved; the caption shows it with "&" doubled so no
    // character becomes an access key.
    QString path() const { return path_; }

    // Hands the path to the application object; never handled (false).
    bool Event_Action();

private:
    QString path_;
};
