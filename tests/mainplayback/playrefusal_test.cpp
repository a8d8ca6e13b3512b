// A refused Play, and each refusal the 250 ms tick shows on its own path (a
// loop restart, the start after a load, the next file of a playback), on the
// real window with message boxes that stay open and run the event loop as
// the real ones do, so the tick runs while a box is up. Play is up before a
// box opens, one refusal shows exactly one box, no run starts and no next
// file loads meanwhile, a read failure that ended a run is told once, and a
// Play press on a good span then plays. libsolkat's playback entries are
// recorded instead of called; the waterfall loads are libsolkat's own.
#include "mainwindow/mainwindow.h"
#include "mainwindow/processrecordingfilewaterfallthread.h"
#include "platform/gui/xbevelbutton.h"
#include "platform/gui/xtimer.h"
#include "recording/recordingfileclass.h"
#include "support/fakedialogs.h"
#include "support/mainwindowload.h"
#include "support/playbackcallrecorder.h"
#include "testgen/formatwriter.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tick's period here; its handler does the same at any period.
constexpr int kTickMs = 20;
// Ticks a box stays open for.
constexpr int kOpenTicks = 4;

enum class Refused {
    PlayClick,       // a click on Play
    LoopRestart,     // the end of a run with Loop down
    StartAfterLoad,  // a completed load with Play Next File checked
    NextFile,        // the end of a run with Loop up and Play Next File checked
};

struct Case {
    const char* name;
    Refused how;
    const char* end;    // the span's end field at the refused start (seconds 0 to it)
    const char* low;    // the range's low edge, kHz (the band is 7096 to 7104)
    bool loop;          // Loop down
    bool nextFile;      // Play Next File checked
    double cutTo;       // > 0: the recording is cut to this many seconds (before the refused start)
    bool failedBefore;  // a run ended by a read failure first, and it was told
    const char* says;   // part of the one box's text
    const char* goodEnd;  // the span a later Play plays
    int64_t rowAfter;     // the list row last loaded, after the refusal
};

class PlayRefusal : public ::testing::Test {
protected:
    FakeDialogs dialogs;
    PlaybackCallRecorder play;
    QTemporaryDir tmp;
    fs::path folder{tmp.path().toStdString()};
    testgen::GeneratedRecording shown;
    std::unique_ptr<MainWindow> w;
    std::vector<bool> playDownAtOpen;  // Play's state as each box opened

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        play.devices = {{"Speakers", 0, 2}};
        dialogs.onMessageOpened = [this](const QString&) {
            playDownAtOpen.push_back(w && w->BevelButtonPlay().value());
        };
    }
    void TearDown() override
    {
        dialogs.keepMessagesOpen(nullptr, 0);
        w.reset();
    }

    // A fresh window on a folder of a 20 s recording and, after it in the
    // list, a file that is no recording; the case's span, Loop and Play Next
    // File set; boxes that stay open for a few ticks. The recording is loaded
    // from row 0 unless the case's refusal is the start after that load.
    void open(const Case& c)
    {
        w.reset();
        fs::remove_all(folder / "rec");
        fs::create_directories(folder / "rec");
        testgen::RecordingParams p;
        p.format = "elad";
        p.sampleRate = 8000;
        p.seconds = 20;
        p.fileName = "a-shown.wav";
        shown = testgen::writeRecording(p, folder / "rec");
        std::ofstream(folder / "rec" / "b-junk.wav") << "no recording at all";
        w = std::make_unique<MainWindow>();
        w->build();
        w->Timer1().setPeriod(kTickMs);
        w->baseDirectory = FolderItem(folder / "rec");
        w->PopulateListBox();
        w->show();
        ASSERT_EQ(w->ListboxFileList().listCount(), 2);
        span(c.end, c.low);
        w->BevelButtonLoop().setValue(c.loop);
        dialogs.keepMessagesOpen(&w->Timer1(), kOpenTicks);
        if (c.how != Refused::StartAfterLoad)
            load();
        w->CheckBoxPlayNextFile().setValue(c.nextFile);  // after the load: it would start playing
        play.clear();
        endRun();  // a new window: no run going, none failed
    }
    void load()
    {
        w->ShowFile(FolderItem(shown.path), 0);
        ASSERT_TRUE(finishMainWindowLoad(*w)) << "the waterfall load never completed";
        ASSERT_EQ(w->currentRecordingFile->numberSeconds, 20u);
    }
    void span(const char* end, const char* low)
    {
        w->TextFieldSecStart().setText("0");
        w->TextFieldSecEnd().setText(end);
        w->TextFieldDemodStart().setText(low);
        w->TextFieldDemodEnd().setText(QString::number(QString(low).toDouble() + 2));
        w->PopupMenuMode().setListIndex(4);
    }
    void cutTo(double seconds)
    {
        fs::resize_file(shown.path, shown.dataStart + static_cast<uint64_t>(shown.bytesPerSecond * seconds));
    }
    // A user's click on Play.
    void clickPlay()
    {
        QTest::mouseClick(&w->BevelButtonPlay(), Qt::LeftButton);
    }
    // Lets the tick run `n` times.
    void ticks(int n)
    {
        QSignalSpy spy(&w->Timer1(), &QTimer::timeout);
        for (int i = 0; i < 50 * n && spy.count() < n; ++i)
            spy.wait(100);
        ASSERT_GE(spy.count(), n) << "the tick stopped";
    }
    // The tick's check finds the run ended (and, with `failure`, by a read failure).
    void endRun(const std::string& failure = std::string())
    {
        play.readFailure = failure;
        play.playbackOk = 0;
    }
    // A click on Play on the case's good span: it plays, with no box, and
    // goes on playing over the next ticks; raising Play stops it.
    void playGoodSpan(const Case& c)
    {
        span(c.goodEnd, "7099");
        play.clear();
        const qsizetype before = dialogs.messages().size();
        clickPlay();
        ASSERT_EQ(play.starts.size(), 1u) << "the second press did not play";
        EXPECT_EQ(play.starts[0].endSecond, std::stoll(c.goodEnd));
        EXPECT_EQ(play.starts[0].inPath, shown.path.string());
        EXPECT_TRUE(w->BevelButtonPlay().value());
        ticks(3);
        EXPECT_TRUE(w->BevelButtonPlay().value()) << "the run is going";
        EXPECT_EQ(play.starts.size(), 1u);
        EXPECT_EQ(dialogs.messages().size(), before) << dialogs.messages().join("\n").toStdString();
        clickPlay();
        EXPECT_FALSE(w->BevelButtonPlay().value());
        EXPECT_EQ(play.callsOf("StopPlaybackFile").size(), 1u);
    }
};

TEST_F(PlayRefusal, ARefusalShowsOneBoxOverPlayUpAndStartsNothing)
{
    const char* const past = "End time is longer than recording";
    const char* const cut = "was cut short since it was loaded";
    const Case cases[] = {
        {"span end past the recording, Loop down", Refused::PlayClick, "50", "7099", true, false, 0, false, past, "10",
         0},
        {"span end past the recording, Loop up, Play Next File", Refused::PlayClick, "50", "7099", false, true, 0,
         false, past, "10", 0},
        {"range outside the band, Loop down", Refused::PlayClick, "10", "6000", true, false, 0, false,
         "Nothing to play: ", "10", 0},
        {"recording cut short after loading, Loop down", Refused::PlayClick, "20", "7099", true, false, 5.2, false, cut,
         "5", 0},
        {"recording cut short after loading, Loop up, Play Next File", Refused::PlayClick, "20", "7099", false, true,
         5.2, false, cut, "5", 0},
        {"after a run ended by a read failure, Loop down", Refused::PlayClick, "50", "7099", true, false, 0, true, past,
         "10", 0},
        {"after a run ended by a read failure, Loop up", Refused::PlayClick, "50", "7099", false, false, 0, true, past,
         "10", 0},
        {"loop restart of a recording cut short while it played", Refused::LoopRestart, "20", "7099", true, false, 5.2,
         false, cut, "5", 0},
        {"start after a load of a recording cut short once read, Loop down", Refused::StartAfterLoad, "20", "7099",
         true, true, 5.2, false, cut, "5", 0},
        {"start after a load of a recording cut short once read, Loop up", Refused::StartAfterLoad, "20", "7099", false,
         true, 5.2, false, cut, "5", 0},
        {"a run ends and the next file is no recording", Refused::NextFile, "20", "7099", false, true, 0, false,
         "b-junk.wav", "10", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c);
        if (HasFatalFailure())
            return;
        if (c.failedBefore) {
            span(c.goodEnd, "7099");
            clickPlay();
            ASSERT_EQ(play.starts.size(), 1u);
            const qsizetype before = dialogs.messages().size();
            endRun(shown.path.string());
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.messages().size() > before; }, 60000));
            ticks(kOpenTicks);
            ASSERT_EQ(dialogs.messages().size(), before + 1) << dialogs.messages().join("\n").toStdString();
            EXPECT_TRUE(dialogs.messages().last().startsWith("Playback stopped: the file \"" +
                                                             QString::fromStdString(shown.path.string()) + "\""))
                << dialogs.messages().last().toStdString();
            EXPECT_FALSE(w->BevelButtonPlay().value());
            span(c.end, c.low);
        }
        play.clear();
        playDownAtOpen.clear();
        const qsizetype before = dialogs.messages().size();
        switch (c.how) {
        case Refused::PlayClick:
            if (c.cutTo > 0)
                cutTo(c.cutTo);
            clickPlay();
            break;
        case Refused::LoopRestart:
        case Refused::NextFile:
            clickPlay();
            ASSERT_EQ(play.starts.size(), 1u) << "the first run did not start";
            play.clear();
            if (c.cutTo > 0)
                cutTo(c.cutTo);
            endRun();
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.messages().size() > before; }, 60000));
            break;
        case Refused::StartAfterLoad:
            // The hand-over comes once the recording has been read: cut then.
            w->Timer1().setEnabled(false);
            w->ShowFile(FolderItem(shown.path), 0);
            ASSERT_TRUE(w->recordingProcessWaterfallThread);
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->recordingProcessWaterfallThread->done.load(); }, 300000));
            cutTo(c.cutTo);
            w->Timer1().setEnabled(true);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !w->recordingProcessWaterfallThread; }, 300000));
            break;
        }
        ticks(kOpenTicks);  // what the ticks after the box would still do

        const QStringList shownNow = dialogs.messages().mid(before);
        EXPECT_EQ(shownNow.size(), 1) << "one box:\n" << shownNow.join("\n").toStdString();
        if (!shownNow.isEmpty())
            EXPECT_TRUE(shownNow.first().contains(c.says)) << shownNow.first().toStdString();
        for (const bool down : playDownAtOpen)
            EXPECT_FALSE(down) << "Play was down while a box was open";
        EXPECT_FALSE(w->BevelButtonPlay().value());
        EXPECT_TRUE(play.starts.empty()) << "a run was started";
        EXPECT_TRUE(play.callsOf("SetPlaybackFile").empty());
        EXPECT_TRUE(play.callsOf("SetPlaybackChainFile").empty());
        EXPECT_EQ(w->lastPlayedRowNum, c.rowAfter) << "the next file was moved to";
        EXPECT_FALSE(w->recordingProcessWaterfallThread) << "a load was started";
        ASSERT_TRUE(w->currentRecordingFile && w->currentRecordingFile->file);
        EXPECT_EQ(w->currentRecordingFile->file->native(), shown.path.native());

        playGoodSpan(c);
    }
}

}  // namespace
