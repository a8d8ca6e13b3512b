#include "platform/services/screenprovider.h"

#include <QGuiApplication>
#include <QScreen>
#include <atomic>

namespace {

class QtScreenProvider : public ScreenProvider {
public:
    QList<ScreenBounds> screens() const override
    {
        QList<ScreenBounds> out;
        for (const QScreen* s : QGuiApplication::screens()) {
            const QRect g = s->geometry();
            out.append({g.left(), g.top(), g.width(), g.height()});
        }
        return out;
    }
};

std::atomic<ScreenProvider*> gInstalled{nullptr};

}

ScreenProvider& ScreenProvider::current()
{
    static QtScreenProvider qtScreens;
    ScreenProvider* installed = gInstalled.load();
    return installed ? *installed : qtScreens;
}

ScreenProvider* ScreenProvider::install(ScreenProvider* provider)
{
    return gInstalled.exchange(provider);
}
