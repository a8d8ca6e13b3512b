// Play, a loop restart, Demod and Timestamped act only on the recording the
// window shows, as it was when its waterfall was loaded: a recording cut
// short, rewritten or removed since, and a chain chosen in Chain Files but
// not shown with "Waterfall", are refused with a message naming the cause;
// nothing is sent to libsolkat and the old Demod.wav stays byte for byte.
#include "chain/chainbuilder.h"
#include "chain/filechainclass.h"
#include "mainwindow/mainwindow.h"
#include "mainplayback/startpaths.h"
#include "recording/recordingfileclass.h"
#include "support/fakedialogs.h"
#include "support/mainwindowload.h"
#include "testgen/formatwriter.h"
#include "testgen/recordingrun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;

const std::string kOldDemod("RIFF\x24\0\0\0WAVE the old Demod.wav", 31);

class StartRecheck : public ::testing::Test {
public:  // the changes of the table below reach in
    FakeDialogs dialogs;
    QTemporaryDir tmp;
    fs::path root{tmp.path().toStdString()};
    fs::path oldCwd = fs::current_path();
    testgen::GeneratedRecording shown;
    std::unique_ptr<MainWindow> w;

    void SetUp() override
    {
        fs::create_directories(root / "out");
        fs::current_path(root / "out");
    }
    void TearDown() override
    {
        w.reset();
        fs::current_path(oldCwd);
    }

    // A fresh window that has loaded a fresh 20 s recording, seconds 0 to 20
    // marked, and an old Demod.wav beside.
    void loadRecording()
    {
        w.reset();
        fs::remove_all(root / "rec");
        fs::create_directories(root / "rec");
        testgen::RecordingParams p;
        p.format = "elad";
        p.sampleRate = 8000;
        p.seconds = 20;
        p.fileName = "shown.wav";
        shown = testgen::writeRecording(p, root / "rec");
        w = std::make_unique<MainWindow>();
        w->build();
        w->ShowFile(FolderItem(shown.path), 0);
        ASSERT_TRUE(finishMainWindowLoad(*w)) << "the waterfall load never completed";
        ASSERT_EQ(w->currentRecordingFile->numberSeconds, 20u);
        w->TextFieldSecStart().setText("0");
        w->TextFieldSecEnd().setText("20");
        w->TextFieldDemodStart().setText("7099");
        w->TextFieldDemodEnd().setText("7101");
        w->PopupMenuMode().setListIndex(4);
        std::ofstream(root / "out/Demod.wav", std::ios::binary) << kOldDemod;
    }

    // A chain of two 12 s cuts made the current recording, as "Select I/Q
    // Files" leaves it: its waterfall not shown.
    void chooseChain()
    {
        testgen::RecordingParams p;
        p.format = "elad";
        p.sampleRate = 8000;
        p.fileName = "cut.wav";
        fs::remove_all(root / "run");
        fs::create_directories(root / "run");
        const auto cuts = testgen::writeRecordingRun(p, {12.0, 12.0}, root / "run");
        ChainBuilder::Result chain = ChainBuilder::build({cuts[0].path, cuts[1].path});
        ASSERT_TRUE(chain.recording);
        w->currentRecordingFile = chain.recording;
    }
};

struct Change {
    const char* name;
    std::function<void(StartRecheck&)> apply;  // nullptr: untouched
    const char* says;                          // part of the one message
    bool namesTheFile;
};

TEST_F(StartRecheck, OnlyTheShownRecordingAsLoadedStarts)
{
    const Change changes[] = {
        {"untouched", nullptr, nullptr, false},
        {"cut short to 5.2 s",
         [](StartRecheck& t) {
             fs::resize_file(t.shown.path, t.shown.dataStart + t.shown.bytesPerSecond * 52 / 10);
         },
         "has changed since it was loaded", true},
        {"rewritten at the same size",
         [](StartRecheck& t) {
             fs::last_write_time(t.shown.path, fs::last_write_time(t.shown.path) + std::chrono::seconds(5));
         },
         "has changed since it was loaded", true},
        {"removed", [](StartRecheck& t) { fs::remove(t.shown.path); }, "is missing", true},
        {"a chain chosen in Chain Files, not shown", [](StartRecheck& t) { t.chooseChain(); },
         "Press \"Waterfall\" in Chain Files", false},
    };
    for (const StartPath how : {StartPath::PlayClick, StartPath::LoopRestart, StartPath::Demod, StartPath::Timestamped}) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(startPathName(how)) + ", " + c.name);
            loadRecording();
            if (c.apply)
                c.apply(*this);
            const qsizetype before = dialogs.messages().size();
            const bool sent = startAs(*w, how).sent;
            if (!c.apply) {
                EXPECT_TRUE(sent);
                EXPECT_EQ(dialogs.messages().size(), before) << dialogs.messages().join("\n").toStdString();
                continue;
            }
            EXPECT_FALSE(sent);
            ASSERT_EQ(dialogs.messages().size(), before + 1) << "one message, once";
            const QString shownText = dialogs.messages().last();
            EXPECT_TRUE(shownText.contains(c.says)) << shownText.toStdString();
            if (c.namesTheFile)
                EXPECT_TRUE(shownText.contains(QString::fromStdString(shown.path.string()))) << shownText.toStdString();
            std::ifstream old(root / "out/Demod.wav", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), kOldDemod);
            EXPECT_EQ(std::distance(fs::directory_iterator(root / "out"), fs::directory_iterator()), 1)
                << "no other file written";
            EXPECT_TRUE(w->lastTimestampedFilePath.isEmpty()) << "no name stamped with a recording not shown";
        }
    }
}

// "Waterfall" makes the chosen chain the one shown: it starts.
TEST_F(StartRecheck, AChainStartsOnceItsWaterfallIsShown)
{
    loadRecording();
    chooseChain();
    EXPECT_FALSE(startAs(*w, StartPath::Demod).sent);
    w->ShowChainFile();
    ASSERT_TRUE(finishMainWindowLoad(*w));
    const qsizetype before = dialogs.messages().size();
    EXPECT_TRUE(startAs(*w, StartPath::Demod).chain);
    EXPECT_TRUE(startAs(*w, StartPath::PlayClick).chain);
    EXPECT_EQ(dialogs.messages().size(), before) << dialogs.messages().join("\n").toStdString();
}

}  // namespace
