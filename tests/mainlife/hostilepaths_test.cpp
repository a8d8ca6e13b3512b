// Entries of the recording folder that are no recording Kavlor can read: a
// named pipe no one writes to, a device, a socket, an empty file, a file cut
// inside its header, a dangling link, a folder named like a recording, a
// file that is no RIFF file, a RIFF file that is no WAVE file, a WAVE file of
// no known layout, one Kavlor may not read. The list (with start times, so
// each file is opened while it is built) never waits on one and shows it as a
// plain row; choosing one gives one box, the recording layer's own where it
// shows one, and keeps the recording shown. A good recording whose name is
// not UTF-8 opens.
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
#include "testgen/bytewriter.h"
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
        writeBytes("notes.wav", std::vector<uint8_t>(4000, 'n'));
        testgen::ByteWriter notWave;
        notWave.text("RIFF").u32(3992).text("WAVEabcd").padTo(4000);
        writeBytes("notwave.wav", notWave.data());
        // A 16-byte fmt chunk, then a "LIST" chunk where a known layout has
        // "data", "auxi" or "rcvr".
        testgen::ByteWriter unknown;
        unknown.text("RIFF").u32(3992).text("WAVE").text("fmt ").u32(16);
        unknown.u16(1).u16(2).u32(48000).u32(192000).u16(4).u16(16).text("LIST").u32(100).padTo(4000);
        writeBytes("unknown.wav", unknown.data());
        // Not a recording inside either: as listed by root, it stays a plain row.
        writeBytes("locked.wav", std::vector<uint8_t>(4000, 'l'));
        fs::permissions(root / "locked.wav", fs::perms::none);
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
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(root / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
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
    for (const char* plain : {"cut.wav", "device.wav", "empty.wav", "folder.wav", "socket.wav", "notes.wav",
                              "notwave.wav", "unknown.wav", "locked.wav"})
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

TEST_F(HostilePaths, ChoosingWhatCannotBeReadGivesOneBoxAndKeepsTheRecordingShown)
{
    openWindowOnTheFolder();
    const int64_t goodRow = rowOf(root / kBadName);
    w->ListboxFileList().setListIndex(goodRow);
    finishLoad();
    const auto shown = w->currentRecordingFile;
    const QString title = w->windowTitle();
    ASSERT_TRUE(title.contains(QStringLiteral(" - Center: 7.100 MHz "))) << title.toStdString();
    ASSERT_EQ(w->lastPlayedRowNum, goodRow);

    struct Case {
        std::string name;
        // The one box reads before + the file's path + after (no path when
        // withPath is false); no box when both texts are empty.
        std::string before;
        std::string after;
        bool withPath = true;
    };
    const Case cases[] = {
        {kPipeName, "", " is not a recording: it is a named pipe"},
        {"device.wav", "", " is not a recording: it is a device"},
        {"socket.wav", "", " is not a recording: it is a socket"},
        {"empty.wav", "", " cannot be read: it is 0 bytes long, too short to be a recording"},
        {"cut.wav", "", " cannot be read: it is 40 bytes long, too short to be a recording"},
        {"dangling.wav", "", " does not exist"},
        {"folder.wav", "", ""},
        {"notes.wav", "No RIFF Field", "", false},
        {"notwave.wav", "No WAVEfmt Field: _WAVEabcd_", "", false},
        {"unknown.wav", "", " cannot be read: its format is not recognised"},
        {"locked.wav", "Can't Open File ", ", is it open by another application "},
    };
    qsizetype shownMessages = dialogs.messages().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = root / c.name;
        const int64_t row = rowOf(p);
        {
            // As for a user who may not read the file, also when the tests run as root.
            const PermissionsHold permissions;
            ASSERT_TRUE(permissions.holding());
            // The list leaves out a dangling link; it is loaded as a listed
            // file that went away since would be.
            if (row >= 0)
                w->ListboxFileList().setListIndex(row);
            else
                w->ShowFile(makeFolderItem(p), 3);
        }
        EXPECT_EQ(pipe->releasedReaders(), 0) << "choosing the row waited on the named pipe";
        EXPECT_FALSE(w->recordingProcessWaterfallThread);
        EXPECT_EQ(w->currentRecordingFile, shown);
        EXPECT_EQ(w->windowTitle(), title);
        EXPECT_EQ(w->lastPlayedRowNum, goodRow);
        const QStringList m = dialogs.messages().mid(shownMessages);
        shownMessages = dialogs.messages().size();
        if (c.before.empty() && c.after.empty()) {
            EXPECT_TRUE(m.isEmpty()) << m.join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(m.size(), 1) << m.join(u'|').toStdString();
        const QString path = c.withPath ? QFile::decodeName(QByteArray::fromStdString(p.native())) : QString();
        EXPECT_EQ(m.front().toStdString(),
                  (QString::fromStdString(c.before) + path + QString::fromStdString(c.after)).toStdString());
    }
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
