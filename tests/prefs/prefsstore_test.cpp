#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "prefs/format/prefsencoder.h"
#include "prefs/prefsstore.h"
#include "prefstestdata.h"

using namespace prefstest;

namespace {
struct Folders {
    QTemporaryDir tmp;
    QString working = tmp.path() + "/work";
    QString preferences = tmp.path() + "/config/kavlor";
    Folders()
    {
        QDir().mkpath(working);
        QDir().mkpath(preferences);
    }
    PrefsStore store() const { return PrefsStore(working, preferences); }
    static void writeImage(const QString& folder, const PrefsData& d)
    {
        QFile f(folder + "/Kavlor-Prefs");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::vector<uint8_t> b = PrefsEncoder::encode(d, okFolders);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<qint64>(b.size()));
    }
    static QByteArray contentOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

PrefsData withWidth(int64_t w)
{
    PrefsData d;
    d.savedWidth = w;
    return d;
}
}

TEST(PrefsStore, NoFileAnywhereIsNoFile)
{
    Folders f;
    EXPECT_TRUE(f.store().fileToRead().isEmpty());
    EXPECT_FALSE(f.store().read(okFolders).usable());
}

TEST(PrefsStore, WorkingFolderFileWins)
{
    Folders f;
    Folders::writeImage(f.preferences, withWidth(2));
    EXPECT_EQ(f.store().read(okFolders).data.savedWidth, 2);
    Folders::writeImage(f.working, withWidth(1));
    EXPECT_EQ(f.store().read(okFolders).data.savedWidth, 1);
}

TEST(PrefsStore, UnopenableWorkingFolderFileMeansNoFileNotThePreferencesCopy)
{
    Folders f;
    Folders::writeImage(f.preferences, withWidth(2));
    ASSERT_TRUE(QDir().mkdir(f.working + "/Kavlor-Prefs"));  // a folder of that name
    EXPECT_FALSE(f.store().read(okFolders).usable());
}

TEST(PrefsStore, PipeIsNotOpenedAndDoesNotHang)
{
    Folders f;
    ASSERT_EQ(::mkfifo(QFile::encodeName(f.working + "/Kavlor-Prefs").constData(), 0600), 0);
    EXPECT_FALSE(f.store().read(okFolders).usable());
}

TEST(PrefsStore, OversizedFileIsReadOnlyUpToTheLimit)
{
    Folders f;
    QFile file(f.preferences + "/Kavlor-Prefs");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(64LL << 20));  // sparse: 64 MiB of zeros
    file.close();
    const PrefsReadResult r = f.store().read(okFolders);
    EXPECT_TRUE(r.usable());
    EXPECT_EQ(r.data.cwToneHz, 800);
}

TEST(PrefsStore, WriteCreatesTheFolderAndLeavesNoTemporaryFile)
{
    Folders f;
    QDir(f.preferences).removeRecursively();
    ASSERT_TRUE(f.store().write(knownState(), okFolders));
    const QByteArray written = Folders::contentOf(f.preferences + "/Kavlor-Prefs");
    const std::vector<uint8_t> expected = PrefsEncoder::encode(knownState(), okFolders);
    EXPECT_EQ(written, QByteArray(reinterpret_cast<const char*>(expected.data()), static_cast<qsizetype>(expected.size())));
    EXPECT_EQ(QDir(f.preferences).entryList(QDir::Files | QDir::Hidden), QStringList{"Kavlor-Prefs"});
}

TEST(PrefsStore, WriteGoesToThePreferencesFolderAndLeavesTheWorkingCopy)
{
    Folders f;
    Folders::writeImage(f.working, withWidth(1));
    const QByteArray before = Folders::contentOf(f.working + "/Kavlor-Prefs");
    ASSERT_TRUE(f.store().write(withWidth(7), okFolders));
    EXPECT_EQ(Folders::contentOf(f.working + "/Kavlor-Prefs"), before);
    EXPECT_EQ(f.store().read(okFolders).data.savedWidth, 1);  // the working copy still wins
    EXPECT_EQ(PrefsStore(QString(), f.preferences).read(okFolders).data.savedWidth, 7);
}

TEST(PrefsStore, FailedWriteKeepsTheOldFile)
{
    Folders f;
    Folders::writeImage(f.preferences, withWidth(3));
    ASSERT_EQ(::chmod(QFile::encodeName(f.preferences).constData(), 0500), 0);  // no new files
    const bool written = f.store().write(withWidth(9), okFolders);
    ::chmod(QFile::encodeName(f.preferences).constData(), 0700);
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    EXPECT_FALSE(written);
    EXPECT_EQ(f.store().read(okFolders).data.savedWidth, 3);
}

TEST(PrefsStore, FileThatCannotBeReplacedStaysAsItWas)
{
    Folders f;
    ASSERT_TRUE(QDir().mkpath(f.preferences + "/Kavlor-Prefs/keep"));  // a folder bears the name
    EXPECT_FALSE(f.store().write(withWidth(9), okFolders));
    EXPECT_TRUE(QDir(f.preferences + "/Kavlor-Prefs/keep").exists());
    EXPECT_TRUE(QDir(f.preferences).entryList(QDir::Files | QDir::Hidden).isEmpty());  // no temporary left
}

TEST(PrefsStore, NoPreferencesFolderWritesNothing)
{
    Folders f;
    EXPECT_FALSE(PrefsStore(f.working, QString()).write(PrefsData{}, okFolders));
    EXPECT_TRUE(QDir(f.working).isEmpty());
}
