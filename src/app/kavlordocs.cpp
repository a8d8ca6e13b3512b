#include "app/kavlordocs.h"

#include <QFile>

KavlorDocsCache::KavlorDocsCache(QString resourcesFolder)
    : resourcesFolder_(std::move(resourcesFolder))
{
}

QByteArray KavlorDocsCache::content()
{
    if (loaded_)
        return permaText_;
    loaded_ = true;
    if (resourcesFolder_.isEmpty())
        return permaText_;
    QFile doc(resourcesFolder_ + QStringLiteral("/Kavlor Docs.pdf"));
    if (!doc.open(QIODevice::ReadOnly))
        return permaText_;
    permaText_ = doc.readAll();
    return permaText_;
}
