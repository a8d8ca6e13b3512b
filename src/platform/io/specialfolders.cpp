#include "platform/io/specialfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

// Makes the folder when it is missing; empty when it cannot be made.
QString ensured(const QString& path)
{
    if (path.isEmpty())
        return {};
    QDir dir(path);
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        return {};
    return QDir::cleanPath(dir.absolutePath());
}

}

namespace specialfolders {

QString preferences()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return ensured(base + QStringLiteral("/kavlor"));
}

QString temporary()
{
    return QDir::cleanPath(QDir::tempPath());
}

QString documents()
{
    const QString docs = ensured(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return docs.isEmpty() ? QDir::cleanPath(QDir::homePath()) : docs;
}

QString resources()
{
    // Before a QCoreApplication exists there is no program path to go by.
    if (!QCoreApplication::instance())
        return {};
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources"));
}

}
