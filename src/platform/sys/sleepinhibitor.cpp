#include "platform/sys/sleepinhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QVariant>

namespace {

// A locked-up bus must not hold the start of the program for long.
constexpr int kCallTimeoutMs = 2000;

class DBusSleepInhibitor : public SleepInhibitor {
public:
    void begin(const QString& reason) override
    {
        if (takeLogindLock(reason))
            return;
        takeScreenSaverLock(reason);
    }

private:
    // logind hands back a file descriptor; the lock lasts while it is open.
    bool takeLogindLock(const QString& reason)
    {
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected())
            return false;
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
            QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
            QStringLiteral("Inhibit"));
        call << QStringLiteral("idle") << QStringLiteral("Kavlor") << reason << QStringLiteral("block");
        const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return false;
        lock_ = reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
        return lock_.isValid();
    }

    // The screen saver's lock lasts while our connection to the bus lives.
    void takeScreenSaverLock(const QString& reason)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
            QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
            QStringLiteral("Inhibit"));
        call << QStringLiteral("Kavlor") << reason;
        bus.call(call, QDBus::Block, kCallTimeoutMs);
    }

    QDBusUnixFileDescriptor lock_;
};

}

std::unique_ptr<SleepInhibitor> makeSystemSleepInhibitor()
{
    return std::make_unique<DBusSleepInhibitor>();
}
