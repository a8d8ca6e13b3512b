#include <sys/resource.h>
#include <unistd.h>
#include "platform/io/standardfolders.h"
#include "platform/sys/openfilelimit.h"
#include "platform/sys/sleepinhibitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDBusConnection>

#include <algorithm>

namespace {

// Sets an environment variable for the scope of one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

}

TEST(SpecialFolders, PreferencesFolderIsMadeUnderTheXdgConfigHome)
{
    QTemporaryDir home;
    ScopedEnv config("XDG_CONFIG_HOME", home.filePath("missing/config").toUtf8());
    const QString prefs = standardfolders::preferences();
    EXPECT_EQ(prefs, QDir::cleanPath(home.filePath("missing/config/kavlor")));
    EXPECT_TRUE(QFileInfo(prefs).isDir());
}

TEST(SpecialFolders, DocumentsFolderExistsAfterwards)
{
    const QString docs = standardfolders::documents();
    EXPECT_FALSE(docs.isEmpty());
    EXPECT_TRUE(QFileInfo(docs).isDir());
}

TEST(SpecialFolders, TemporaryFollowsTmpdirAndResourcesSitBesideTheProgram)
{
    QTemporaryDir tmp;
    ScopedEnv tmpdir("TMPDIR", tmp.path().toUtf8());
    const QString own = QDir::cleanPath(tmp.path()) + "/kavlor-" + QString::number(::getuid());
    EXPECT_EQ(standardfolders::temporary(), own);
    EXPECT_EQ(QFileInfo(own).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(standardfolders::resources(), QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../Resources"));
}

TEST(SpecialFolders, TemporaryRefusesALinkOrAFolderOthersCanWrite)
{
    QTemporaryDir tmp;
    ScopedEnv tmpdir("TMPDIR", tmp.path().toUtf8());
    const QString own = QDir::cleanPath(tmp.path()) + "/kavlor-" + QString::number(::getuid());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), own));
    EXPECT_TRUE(standardfolders::temporary().isEmpty());
    ASSERT_TRUE(QFile::remove(own));
    ASSERT_TRUE(QDir().mkdir(own));
    ASSERT_TRUE(QFile::setPermissions(own, QFile::permissions(own) | QFile::WriteOther));
    EXPECT_TRUE(standardfolders::temporary().isEmpty());
}

TEST(SleepInhibitor, WithoutABusTheRequestIsDropped)
{
    // Without a D-Bus daemon the request is dropped: begin returns (a hang
    // ends in the test's time-out) and leaves no bus connection behind.
    if (QDBusConnection::systemBus().isConnected() || QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "a D-Bus daemon runs here";
    auto lock = makeSystemSleepInhibitor();
    lock->begin("Sync running");
    EXPECT_FALSE(QDBusConnection::systemBus().isConnected());
    EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
}

TEST(OpenFileLimit, TheSoftLimitIsRaisedToTheHardOne)
{
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    // Start below the hard limit, as a session's 1,024 against its 4,096 or more.
    rlimit lowered = before;
    lowered.rlim_cur = std::min<rlim_t>(before.rlim_max, 64);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const uint64_t soft = raiseOpenFileLimit();
    rlimit after{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &after), 0);
    EXPECT_EQ(after.rlim_cur, before.rlim_max);
    EXPECT_EQ(soft, static_cast<uint64_t>(after.rlim_cur));
    EXPECT_EQ(after.rlim_max, before.rlim_max) << "the hard limit stays";
    ::setrlimit(RLIMIT_NOFILE, &before);
}
