// Entries of the recording folder that are no recording Kavlor can read: a
// named pipe no one writes to, a device, a socket, an empty file, a file cut
// inside its header, a dangling link, a folder named like a recording, a
// file of no known format, one Kavlor may not read. The list (with start
// times, so each file is opened while it is built) never waits on one and
// shows it as a plain row; choosing one says in one box what it is and keeps
// the recording shown. A good recording whose name is not UTF-8 opens.
#include "app/app.h"
#include "app/recordingmessages.h"
#include "mainwindow/mainwindow.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"
#include "support/fakedialogs.h"
#include "support/mainwindowload.h"
#include "support/onescreen.h"
#include "support/permissionshold.h"
#include "support/startedapp.h"
#include "support/writerlessfifo.h"
#include "testgen/formatwriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kPipeName = "SDRSharp_20231114_221400Z_7100000Hz_IQ.wav";
const std::string kBadName = "bad\xff\xfename_perseus.wav";

// A listening Unix socket at `path`, closed with the object.
class SocketAt {
public:
    explicit SocketAt(const fs::path& path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const std::string& p = path.native();
        if (fd_ < 0 || p.size() >= sizeof a.sun_path)
            return;
        p.copy(a.sun_path, p.size());
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    }
    ~SocketAt()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool bound() const { return bound_; }

private:
    int fd_ = -1;
    bool bound_ = false;
};

class HostilePaths : public ::testing::Test {
protected:
    FakeDialogs dialogs{false};
    OneScreen screen;
    std::unique_ptr<App> app;
    std::unique_ptr<MainWindow> w;
    QTemporaryDir tmp;
    fs::path root{tmp.path().toStdString()};
    std::unique_ptr<WriterlessFifo> pipe;
    std::unique_ptr<SocketAt> socket;

    void SetUp() override
    {
        app = startedApp(dialogs);
        Dialogs::install(&dialogs);
        installRecordingMessageSink();
        pipe = std::make_unique<WriterlessFifo>(root / kPipeName);
        ASSERT_TRUE(pipe->made());
        socket = std::make_unique<SocketAt>(root / "socket.wav");
        ASSERT_TRUE(socket->bound());
        fs::create_symlink("/dev/null", root / "device.wav");
        std::ofstream(root / "empty.wav").close();
        fs::copy_file(recording("whole.wav"), root / "cut.wav");
        fs::resize_file(root / "cut.wav", 40);
        fs::remove(root / "whole.wav");
        fs::create_symlink(root / "nowhere.wav", root / "dangling.wav");
        fs::create_directory(root / "folder.wav");
        recording(kBadName);
    }
    void TearDown() override
    {
        w.reset();
        setRecordingMessageSink(nullptr);
        Dialogs::install(nullptr);
        pipe.reset();
        socket.reset();
        // QTemporaryDir cannot name the non-UTF-8 entry to remove it.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path recording(const std::string& name)
    {
        testgen::RecordingParams params;
        params.format = "perseus";
        params.centerFreqHz = 7100000;
        params.seconds = 2;
        params.fileName = name;
        return testgen::writeRecording(params, root).path;
    }
    void openWindowOnTheFolder()
    {
        app->prefsFileStartTimeInList = true;
        w = std::make_unique<MainWindow>();
        w->build();
        w->baseDirectory = makeFolderItem(root);
        w->init();
    }
    void finishLoad()
    {
        ASSERT_TRUE(finishMainWindowLoad(*w)) << "the waterfall load never completed";
    }
    int64_t rowOf(const fs::path& p) const
    {
        // The one recording in the folder shows its start time instead of its name.
        const bool good = p.filename() == kBadName;
        XListBox& l = w->ListboxFileList();
        for (int64_t r = 0; r < l.listCount(); ++r)
            if (good ? l.cell(r, 0).endsWith(QStringLiteral(" kHz")) : l.cell(r, 0) == displayName(p))
                return r;
        return -1;
    }
};

TEST_F(HostilePaths, ListWithStartTimesNeverWaitsAndShowsPlainRows)
{
    openWindowOnTheFolder();
    EXPECT_EQ(pipe->releasedReaders(), 0) << "building the list waited on the named pipe";
    XListBox& l = w->ListboxFileList();
    QStringList rows;
    for (int64_t r = 0; r < l.listCount(); ++r)
        rows << l.cell(r, 0);
    for (const char* plain : {"cut.wav", "device.wav", "empty.wav", "folder.wav", "socket.wav"})
        EXPECT_TRUE(rows.contains(QString::fromLatin1(plain))) << plain << " in " << rows.join(u'|').toStdString();
    EXPECT_TRUE(rows.contains(QString::fromStdString(kPipeName))) << rows.join(u'|').toStdString();
    // The good recording with the odd name shows its start and frequency.
    EXPECT_EQ(rows.filter(QStringLiteral("7100.000  ")).size(), 1) << rows.join(u'|').toStdString();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
}

TEST_F(HostilePaths, NonUtf8NamedRecordingOpensFromItsRow)
{
    openWindowOnTheFolder();
    const int64_t row = rowOf(root / kBadName);
    ASSERT_GE(row, 0);
    w->ListboxFileList().setListIndex(row);
    finishLoad();
    ASSERT_TRUE(w->currentRecordingFile->file);
    EXPECT_EQ(w->currentRecordingFile->file->native(), (root / kBadName).native());
    EXPECT_EQ(w->currentRecordingFile->numberSeconds, 2u);
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral(" - Center: 7.100 MHz "))) << w->windowTitle().toStdString();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
}

TEST_F(HostilePaths, ChoosingWhatCannotBeReadSaysWhyAndKeepsTheRecordingShown)
{
    openWindowOnTheFolder();
    w->ListboxFileList().setListIndex(rowOf(root / kBadName));
    finishLoad();
    const auto shown = w->currentRecordingFile;
    const QString title = w->windowTitle();
    ASSERT_TRUE(title.contains(QStringLiteral(" - Center: 7.100 MHz "))) << title.toStdString();

    std::ofstream(root / "notes.wav") << std::string(4000, 'n');
    fs::permissions(recording("locked.wav"), fs::perms::none);
    struct Case {
        std::string name;
        std::string says;  // after the file's path; empty: nothing happens
    };
    const Case cases[] = {
        {kPipeName, " is not a recording: it is a named pipe"},
        {"device.wav", " is not a recording: it is a device"},
        {"socket.wav", " is not a recording: it is a socket"},
        {"empty.wav", " cannot be read: it is 0 bytes long, too short to be a recording"},
        {"cut.wav", " cannot be read: it is 40 bytes long, too short to be a recording"},
        {"dangling.wav", " does not exist"},
        {"folder.wav", ""},
        {"notes.wav", " cannot be read: its format is not recognised"},
        {"locked.wav", " cannot be opened: Permission denied"},
    };
    qsizetype shownMessages = dialogs.messages().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = root / c.name;
        {
            // As for a user who may not read the file, also when the tests run as root.
            const PermissionsHold permissions;
            ASSERT_TRUE(permissions.holding());
            w->ShowFile(makeFolderItem(p), 3);
        }
        EXPECT_EQ(pipe->releasedReaders(), 0) << "choosing the row waited on the named pipe";
        EXPECT_FALSE(w->recordingProcessWaterfallThread);
        EXPECT_EQ(w->currentRecordingFile, shown);
        EXPECT_EQ(w->windowTitle(), title);
        const QStringList m = dialogs.messages().mid(shownMessages);
        shownMessages = dialogs.messages().size();
        if (c.says.empty()) {
            EXPECT_TRUE(m.isEmpty()) << m.join(u'|').toStdString();
            continue;
        }
        // One box, naming the file and the real cause.
        ASSERT_EQ(m.size(), 1) << m.join(u'|').toStdString();
        const QString path = QFile::decodeName(QByteArray::fromStdString(p.native()));
        EXPECT_EQ(m.front().toStdString(), (path + QString::fromStdString(c.says)).toStdString());
    }
    EXPECT_NE(w->lastPlayedRowNum, 3);
}

TEST_F(HostilePaths, ARecordingShorterThanASecondStillLoads)
{
    testgen::RecordingParams params;
    params.format = "perseus";
    params.centerFreqHz = 7100000;
    params.seconds = 0.5;
    params.fileName = "half.wav";
    const fs::path half = testgen::writeRecording(params, root).path;
    openWindowOnTheFolder();
    w->ShowFile(makeFolderItem(half), 0);
    ASSERT_TRUE(w->recordingProcessWaterfallThread) << dialogs.messages().join(u'|').toStdString();
    finishLoad();
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral(" - Center: 7.100 MHz "))) << w->windowTitle().toStdString();
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" 0 seconds - Format: Perseus"))) << w->windowTitle().toStdString();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
}

}  // namespace
