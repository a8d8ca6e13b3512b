#include "platform/services/urlopener.h"

#include <QDesktopServices>
#include <atomic>

namespace {

class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

std::atomic<UrlOpener*> gInstalled{nullptr};

}

UrlOpener& UrlOpener::current()
{
    static DesktopUrlOpener desktop;
    UrlOpener* installed = gInstalled.load();
    return installed ? *installed : desktop;
}

UrlOpener* UrlOpener::install(UrlOpener* opener)
{
    return gInstalled.exchange(opener);
}
