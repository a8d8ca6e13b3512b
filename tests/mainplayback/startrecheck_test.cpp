// Play, a loop restart, Demod and Timestamped refuse only what would give a
// wrong or short result: the recording's file gone or unreadable, or cut
// short below the span being started. Then one message names the file and
// the cause, nothing is sent to libsolkat and the old Demod.wav stays byte
// for byte. A recording that grew or was only touched after its load (one
// still being written) starts its span as loaded, and so does a chain
// chosen in Chain Files whose waterfall is not shown. The step the refusal
// names, taken as written in the real list, makes the recording start.
#include "chain/chainbuilder.h"
#include "chain/filechainclass.h"
#include "mainwindow/mainwindow.h"
#include "mainplayback/startpaths.h"
#include "platform/gui/xlistbox.h"
#include "recording/recordingfileclass.h"
#include "support/fakedialogs.h"
#include "support/mainwindowload.h"
#include "support/permissionshold.h"
#include "testgen/formatwriter.h"
#include "testgen/recordingrun.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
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

    static testgen::GeneratedRecording write(const char* name, double seconds, const fs::path& folder)
    {
        testgen::RecordingParams p;
        p.format = "elad";
        p.sampleRate = 8000;
        p.seconds = seconds;
        p.fileName = name;
        return testgen::writeRecording(p, folder);
    }

    void markSpan(const char* end)
    {
        w->TextFieldSecStart().setText("0");
        w->TextFieldSecEnd().setText(end);
        w->TextFieldDemodStart().setText("7099");
        w->TextFieldDemodEnd().setText("7101");
        w->PopupMenuMode().setListIndex(4);
    }

    // A fresh window that has loaded a fresh 20 s recording, seconds 0 to
    // `end` marked, and an old Demod.wav beside.
    void loadRecording(const char* end)
    {
        w.reset();
        fs::remove_all(root / "rec");
        fs::create_directories(root / "rec");
        shown = write("shown.wav", 20, root / "rec");
        w = std::make_unique<MainWindow>();
        w->build();
        w->ShowFile(FolderItem(shown.path), 0);
        ASSERT_TRUE(finishMainWindowLoad(*w)) << "the waterfall load never completed";
        ASSERT_EQ(w->currentRecordingFile->numberSeconds, 20u);
        markSpan(end);
        std::ofstream(root / "out/Demod.wav", std::ios::binary) << kOldDemod;
    }

    // A chain of two 12 s cuts made the current recording, as "Select I/Q
    // Files" leaves it when the Chain Files window is closed: its waterfall
    // not loaded.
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

    void cutTo(double seconds)
    {
        fs::resize_file(shown.path, shown.dataStart + static_cast<uint64_t>(shown.bytesPerSecond * seconds));
    }
};

struct Change {
    const char* name;
    const char* end;                           // the span marked: seconds 0 to this
    std::function<void(StartRecheck&)> apply;  // nullptr: untouched
    const char* says;                          // nullptr: it starts; else part of the one message
    bool chain = false;                        // the chain is started
};

TEST_F(StartRecheck, OnlyWhatCannotGiveTheSpanIsRefused)
{
    const Change changes[] = {
        {"untouched", "20", nullptr, nullptr},
        {"grown by 5 s", "20",
         [](StartRecheck& t) {
             std::ofstream(t.shown.path, std::ios::app | std::ios::binary)
                 << std::string(static_cast<size_t>(t.shown.bytesPerSecond * 5), '\0');
         },
         nullptr},
        {"touched", "20",
         [](StartRecheck& t) {
             fs::last_write_time(t.shown.path, fs::last_write_time(t.shown.path) + std::chrono::seconds(5));
         },
         nullptr},
        {"cut short to 5.2 s", "20", [](StartRecheck& t) { t.cutTo(5.2); },
         "was cut short since it was loaded: it no longer holds seconds 0 to 20. To use it as it is now, choose "
         "another recording in the list, then this one again, and mark a span that ends by second 5."},
        {"cut short to 12.5 s, span 0 to 10", "10", [](StartRecheck& t) { t.cutTo(12.5); }, nullptr},
        {"cut short to 9.9 s, span 0 to 10", "10", [](StartRecheck& t) { t.cutTo(9.9); }, "was cut short"},
        {"removed", "20", [](StartRecheck& t) { fs::remove(t.shown.path); }, "is missing."},
        {"unreadable", "20", [](StartRecheck& t) { fs::permissions(t.shown.path, fs::perms::none); },
         "cannot be read (Permission denied)."},
        {"a chain chosen in Chain Files, not shown", "20", [](StartRecheck& t) { t.chooseChain(); }, nullptr, true},
    };
    for (const StartPath how : {StartPath::PlayClick, StartPath::LoopRestart, StartPath::Demod, StartPath::Timestamped}) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(startPathName(how)) + ", " + c.name);
            loadRecording(c.end);
            if (c.apply)
                c.apply(*this);
            const PermissionsHold hold;  // mode 000 refuses root too
            const qsizetype before = dialogs.messages().size();
            const StartOutcome started = startAs(*w, how);
            if (!c.says) {
                EXPECT_TRUE(started.sent);
                EXPECT_EQ(started.chain, c.chain);
                EXPECT_EQ(started.endSecond, std::stoll(c.end)) << "the span as loaded";
                EXPECT_EQ(dialogs.messages().size(), before) << dialogs.messages().join("\n").toStdString();
                continue;
            }
            EXPECT_FALSE(started.sent);
            ASSERT_EQ(dialogs.messages().size(), before + 1) << "one message, once";
            const QString text = dialogs.messages().last();
            EXPECT_TRUE(text.startsWith("The recording cannot be started: its file \"" +
                                        QString::fromStdString(shown.path.string()) + "\" "))
                << text.toStdString();
            EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
            std::ifstream old(root / "out/Demod.wav", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), kOldDemod);
            EXPECT_EQ(std::distance(fs::directory_iterator(root / "out"), fs::directory_iterator()), 1)
                << "no other file written";
        }
    }
}

// The refusal of a recording cut short names what to do; done as written,
// with clicks on the rows of the real recording list, Play and Demod start.
TEST_F(StartRecheck, TheStepTheRefusalNamesWorksAsWritten)
{
    fs::create_directories(root / "rec");
    write("another.wav", 3, root / "rec");
    shown = write("shown.wav", 20, root / "rec");
    w = std::make_unique<MainWindow>();
    w->build();
    w->baseDirectory = FolderItem(root / "rec");
    w->PopulateListBox();
    w->show();
    XListBox& list = w->ListboxFileList();
    ASSERT_EQ(list.listCount(), 2);
    ASSERT_TRUE(list.cell(0, 0).contains("another.wav")) << list.cell(0, 0).toStdString();
    ASSERT_TRUE(list.cell(1, 0).contains("shown.wav")) << list.cell(1, 0).toStdString();
    const auto clickRow = [&](int row) {
        const QRect at = list.visualItemRect(list.topLevelItem(row));
        ASSERT_FALSE(at.isEmpty());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
        ASSERT_TRUE(finishMainWindowLoad(*w));
        ASSERT_TRUE(w->currentRecordingFile && w->currentRecordingFile->file);
        EXPECT_EQ(w->currentRecordingFile->file->filename(), row == 0 ? "another.wav" : "shown.wav");
    };
    clickRow(1);
    ASSERT_EQ(w->currentRecordingFile->numberSeconds, 20u);
    markSpan("20");

    cutTo(7.5);
    for (const StartPath how : {StartPath::PlayClick, StartPath::Demod}) {
        SCOPED_TRACE(startPathName(how));
        EXPECT_FALSE(startAs(*w, how).sent);
        ASSERT_FALSE(dialogs.messages().isEmpty());
        const QString text = dialogs.messages().last();
        const QRegularExpressionMatch step = QRegularExpression(
            "choose another recording in the list, then this one again, and mark a span that ends by second (\\d+)\\.$")
            .match(text);
        ASSERT_TRUE(step.hasMatch()) << text.toStdString();
        EXPECT_EQ(step.captured(1), "7");

        // Clicking the row already chosen loads nothing: the list loads on a change of selection.
        const qsizetype before = dialogs.messages().size();
        clickRow(1);
        EXPECT_FALSE(startAs(*w, how).sent);
        EXPECT_EQ(dialogs.messages().size(), before + 1);

        clickRow(0);
        clickRow(1);
        w->TextFieldSecEnd().setText(step.captured(1));
        const qsizetype now = dialogs.messages().size();
        const StartOutcome started = startAs(*w, how);
        EXPECT_TRUE(started.sent);
        EXPECT_EQ(started.endSecond, 7);
        EXPECT_EQ(dialogs.messages().size(), now) << dialogs.messages().join("\n").toStdString();
        if (how == StartPath::PlayClick) {
            w->BevelButtonPlay().setValue(false);
            w->BevelButtonPlay_Action();
        }
        // The next round starts from the 20 s recording again.
        w->TextFieldSecEnd().setText("20");
        clickRow(0);
        shown = write("shown.wav", 20, root / "rec");
        clickRow(1);
        cutTo(7.5);
    }
}

}  // namespace
