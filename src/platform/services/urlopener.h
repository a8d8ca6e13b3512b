#pragma once
// Opens a document or a web page with the user's default application.
// open() tells whether the system accepted the request; a false result is
// the failure that callers report. Injectable, so tests start no viewer.
#include <QUrl>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl& url) = 0;

    static UrlOpener& current();
    static UrlOpener* install(UrlOpener* opener);
};
