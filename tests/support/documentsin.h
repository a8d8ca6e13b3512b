#pragma once
// Documents inside a test's own folder while the object lives, as the
// desktop's user-dirs file names it ($XDG_CONFIG_HOME/user-dirs.dirs).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

class DocumentsIn {
public:
    explicit DocumentsIn(const QString& root) : old_(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir(root).mkpath("config");
        QDir(root).mkpath("Documents");
        QFile f(root + "/config/user-dirs.dirs");
        if (f.open(QIODevice::WriteOnly))
            f.write("XDG_DOCUMENTS_DIR=\"" + (root + "/Documents").toUtf8() + "\"\n");
        qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    }
    ~DocumentsIn() { old_.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", old_); }
    DocumentsIn(const DocumentsIn&) = delete;
    DocumentsIn& operator=(const DocumentsIn&) = delete;

private:
    QByteArray old_;
};
