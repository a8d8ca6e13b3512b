// A chain whose member no longer holds its samples does not start:
// Play, a loop restart and both demodulation buttons on the real main window
// show the message naming the member and send nothing to libsolkat. An
// untouched chain starts, and so does one whose member grew or was touched
// (libsolkat reads it as built).
#include "chain/chainbuilder.h"
#include "chain/filechainclass.h"
#include "mainplayback/startpaths.h"
#include "mainwindow/mainwindow.h"
#include "recording/recordingfileclass.h"
#include "support/fakedialogs.h"
#include "testgen/recordingrun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

struct Change {
    const char* name;
    std::function<void(const fs::path&)> apply;  // nullptr: untouched
    const char* says;                            // nullptr: it starts
};

class ChainStartRefusal : public ::testing::Test {
protected:
    FakeDialogs dialogs;
    QTemporaryDir tmp;
    fs::path root{tmp.path().toStdString()};
    fs::path oldCwd = fs::current_path();
    std::vector<testgen::GeneratedRecording> cuts;
    std::unique_ptr<MainWindow> w;

    void SetUp() override { fs::current_path(root); }
    void TearDown() override
    {
        w.reset();
        fs::current_path(oldCwd);
    }

    // A fresh window with a fresh chain of three cuts of one signal installed.
    void installChain()
    {
        w.reset();
        fs::remove_all(root / "run");
        fs::create_directories(root / "run");
        testgen::RecordingParams p;
        p.format = "elad";
        p.sampleRate = 8000;
        p.fileName = "cut.wav";
        cuts = testgen::writeRecordingRun(p, {2.0, 1.5, 2.5}, root / "run");
        ChainBuilder::Result chain = ChainBuilder::build({cuts[0].path, cuts[1].path, cuts[2].path});
        ASSERT_TRUE(chain.recording);
        ASSERT_EQ(chain.recording->chain->files.size(), 3u);
        w = std::make_unique<MainWindow>();
        w->build();
        w->currentRecordingFile = chain.recording;
        w->TextFieldSecStart().setText("0");
        w->TextFieldSecEnd().setText("5");
        w->TextFieldDemodStart().setText("7099");
        w->TextFieldDemodEnd().setText("7101");
        w->PopupMenuMode().setListIndex(4);
    }
};

TEST_F(ChainStartRefusal, AMemberThatLostItsPartStopsEveryStartAndIsNamed)
{
    const Change changes[] = {
        {"untouched", nullptr, nullptr},
        {"deleted", [](const fs::path& p) { fs::remove(p); }, "is missing"},
        {"renamed", [](const fs::path& p) { fs::rename(p, p.string() + ".old"); }, "is missing"},
        {"grown", [](const fs::path& p) { std::ofstream(p, std::ios::app) << std::string(400, 'x'); }, nullptr},
        {"touched",
         [](const fs::path& p) { fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(5)); },
         nullptr},
        {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 400); },
         "was cut short since the chain was built. Select the files again."},
    };
    for (const StartPath how : {StartPath::PlayClick, StartPath::LoopRestart, StartPath::Demod, StartPath::Timestamped}) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(startPathName(how)) + ", member " + c.name);
            installChain();
            if (c.apply)
                c.apply(cuts[1].path);
            const qsizetype before = dialogs.messages().size();
            const StartOutcome started = startAs(*w, how);
            const bool sent = started.sent;
            if (!c.says) {
                EXPECT_TRUE(sent);
                EXPECT_TRUE(started.chain);
                EXPECT_EQ(dialogs.messages().size(), before);
                continue;
            }
            EXPECT_FALSE(sent);
            ASSERT_EQ(dialogs.messages().size(), before + 1);
            const QString shown = dialogs.messages().last();
            EXPECT_TRUE(shown.contains(QString::fromStdString(cuts[1].path.string()))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(c.says)) << shown.toStdString();
            EXPECT_FALSE(fs::exists(root / "Demod.wav"));
        }
    }
}

}  // namespace
