#include "platform/io/standardfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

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

namespace standardfolders {

QString preferences()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return ensured(base + QStringLiteral("/kavlor"));
}

QString temporary()
{
    // A folder of this user's own inside the shared temporary folder: files
    // written there under fixed names (the help copy) can then neither be
    // read by other users nor be redirected through a link planted by them.
    const QString path = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/kavlor-") + QString::number(::getuid());
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()
        || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    return path;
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
