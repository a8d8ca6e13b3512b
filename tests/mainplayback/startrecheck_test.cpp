// Play, a loop restart, Demod and Timestamped refuse only what would give a
// wrong or short result: the recording's file gone or unreadable, cut short
// below the span being started, or replaced by one whose header gives
// another sample rate, sample format, data start or centre. Then one
// message names the file and the cause, nothing is sent to libsolkat and the
// old Demod.wav stays byte for byte. A recording that grew or was only
// touched after its load (one still being written) starts its span as
// loaded, and so does a chain chosen in Chain Files whose waterfall is not
// shown. The step the refusal names, taken as written in the real list,
// makes the recording start.
#include "app/recordingmessages.h"
#include "chain/chainbuilder.h"
#include "chain/filechainclass.h"
#include "mainwindow/mainwindow.h"
#include "mainplayback/startpaths.h"
#include "platform/gui/xlistbox.h"
#include "platform/sys/systemlog.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"
#include "support/fakedialogs.h"
#include "support/mainwindowload.h"
#include "support/permissionshold.h"
#include "support/writerlessfifo.h"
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
#include <optional>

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
        setRecordingMessageSink(nullptr);
        recordingSettings().reset();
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

    // A fresh window that has loaded a fresh recording (20 s of ELAD, or
    // one written with `params` as "shown.wav"), seconds 0 to `end` marked,
    // and an old Demod.wav beside.
    void loadRecording(const char* end, const std::optional<testgen::RecordingParams>& params = std::nullopt)
    {
        w.reset();
        fs::remove_all(root / "rec");
        fs::create_directories(root / "rec");
        shown = params ? testgen::writeRecording(*params, root / "rec") : write("shown.wav", 20, root / "rec");
        w = std::make_unique<MainWindow>();
        w->build();
        w->ShowFile(FolderItem(shown.path), 0);
        ASSERT_TRUE(finishMainWindowLoad(*w)) << "the waterfall load never completed";
        ASSERT_EQ(w->currentRecordingFile->numberSeconds, params ? static_cast<uint64_t>(params->seconds) : 20u);
        markSpan(end);
        std::ofstream(root / "out/Demod.wav", std::ios::binary) << kOldDemod;
    }

    // The recording the replacement cases load: SDR Console, 48 kS/s,
    // 32-bit integers, 7.1 MHz, 3 s.
    static testgen::RecordingParams loadedParams()
    {
        testgen::RecordingParams p;
        p.format = "sdrconsole";
        p.sampleRate = 48000;
        p.sample.bits = 32;
        p.centerFreqHz = 7100000;
        p.seconds = 3;
        p.fileName = "shown.wav";
        return p;
    }

    // A recording written with `p` beside, then renamed over the shown one,
    // as a file manager does.
    void renameOver(const testgen::RecordingParams& p)
    {
        fs::create_directories(root / "new");
        fs::rename(testgen::writeRecording(p, root / "new").path, shown.path);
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

    // A named pipe no program writes to in the recording's place: a check
    // that waited in its open would be released (and counted) instead of
    // hanging the test.
    std::unique_ptr<WriterlessFifo> pipe;
    void pipeInPlace()
    {
        fs::remove(shown.path);
        pipe = std::make_unique<WriterlessFifo>(shown.path);
        ASSERT_TRUE(pipe->made());
    }
};

// What follows the file's name when what is at it is no recording now.
const char* const kNoRecordingNamedPipe =
    "has changed since it was loaded: it is no longer a recording that can be read (it is a named pipe). To use it as "
    "it is now, choose another recording in the list, then this one again.";
const char* const kNoRecordingFolder =
    "has changed since it was loaded: it is no longer a recording that can be read (it is a folder). To use it as it "
    "is now, choose another recording in the list, then this one again.";
const char* const kNoRecordingDevice =
    "has changed since it was loaded: it is no longer a recording that can be read (it is a device). To use it as it "
    "is now, choose another recording in the list, then this one again.";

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
        {"cut inside its header", "20", [](StartRecheck& t) { fs::resize_file(t.shown.path, t.shown.dataStart / 2); },
         "was cut short since it was loaded: it no longer holds seconds 0 to 20. To use it as it is now, choose "
         "another recording in the list, then this one again, and mark a span that ends by second 0."},
        {"cut to less than a header block", "20", [](StartRecheck& t) { fs::resize_file(t.shown.path, 2000); },
         "mark a span that ends by second 0."},
        {"cut short to 12.5 s, span 0 to 10", "10", [](StartRecheck& t) { t.cutTo(12.5); }, nullptr},
        {"cut short to 9.9 s, span 0 to 10", "10", [](StartRecheck& t) { t.cutTo(9.9); }, "was cut short"},
        {"removed", "20", [](StartRecheck& t) { fs::remove(t.shown.path); }, "is missing."},
        // there, but no recording: the step is a replaced recording's
        {"a named pipe in its place", "20", [](StartRecheck& t) { t.pipeInPlace(); }, kNoRecordingNamedPipe},
        {"a folder in its place", "20",
         [](StartRecheck& t) {
             fs::remove(t.shown.path);
             fs::create_directory(t.shown.path);
         },
         kNoRecordingFolder},
        {"a link to /dev/zero in its place", "20",
         [](StartRecheck& t) {
             fs::remove(t.shown.path);
             fs::create_symlink("/dev/zero", t.shown.path);
         },
         kNoRecordingDevice},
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
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->releasedReaders(), 0) << "a check waited on the pipe";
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

struct Replacement {
    const char* name;
    std::function<void(StartRecheck&)> apply;
    const char* says;  // nullptr: it starts; else what follows "has changed since it was loaded: "
};

// What a recording replaced under its name gives is the header's, not the
// loaded one's: a 96 kS/s recording played at 48 kS/s halves its tones. Its
// start is refused, naming the file and what changed, and the step that
// loads it again. A recording that grew as its recorder went on (its sizes
// rewritten), a touch, and Settings changed since the load, start. The
// header is read again silently: the one message is the refusal.
TEST_F(StartRecheck, ARecordingReplacedUnderItsNameIsRefused)
{
    const auto with = [](const std::function<void(testgen::RecordingParams&)>& change) {
        return [change](StartRecheck& t) {
            testgen::RecordingParams p = loadedParams();
            change(p);
            t.renameOver(p);
        };
    };
    const Replacement replacements[] = {
        {"a 96 kS/s recording", with([](testgen::RecordingParams& p) { p.sampleRate = 96000; }),
         "its sample rate is now 96000 Hz, not 48000 Hz"},
        {"24-bit words", with([](testgen::RecordingParams& p) { p.sample.bits = 24; }),
         "its word size is now 24 bits, not 32 bits"},
        {"floating point samples", with([](testgen::RecordingParams& p) { p.sample.isFloat = true; }),
         "its samples are now floating point, not integer"},
        {"an ELAD recording: its samples begin elsewhere", with([](testgen::RecordingParams& p) { p.format = "elad"; }),
         "its samples now begin at byte 252, not "},
        {"another centre", with([](testgen::RecordingParams& p) { p.centerFreqHz = 7200000; }),
         "its centre frequency is now 7200000 Hz, not 7100000 Hz"},
        {"a Perseus recording",
         with([](testgen::RecordingParams& p) {
             p.format = "perseus";
             p.sampleRate = 125000;
             p.sample.bits = 16;
         }),
         "its sample rate is now 125000 Hz, not 48000 Hz"},
        {"no recording: no box from reading it again",
         [](StartRecheck& t) { std::ofstream(t.shown.path, std::ios::binary) << std::string(2000000, 'x'); },
         "it is no longer a recording that can be read (its format is not recognised)"},
        {"1,000,000 bytes of anything, fewer than the recording held",
         [](StartRecheck& t) {
             fs::create_directories(t.root / "new");
             std::ofstream(t.root / "new/shown.wav", std::ios::binary) << std::string(1000000, 'x');
             fs::rename(t.root / "new/shown.wav", t.shown.path);
         },
         "it is no longer a recording that can be read (its format is not recognised)"},
        {"the same recording grown, its sizes rewritten in place",
         [](StartRecheck& t) {
             testgen::RecordingParams p = loadedParams();
             p.seconds = 5;
             fs::create_directories(t.root / "new");
             fs::copy_file(testgen::writeRecording(p, t.root / "new").path, t.shown.path,
                           fs::copy_options::overwrite_existing);
         },
         nullptr},
        {"touched",
         [](StartRecheck& t) {
             fs::last_write_time(t.shown.path, fs::last_write_time(t.shown.path) + std::chrono::seconds(5));
         },
         nullptr},
        {"its data offset changed in Settings",
         [](StartRecheck&) { recordingSettings().setDataOffset(kOffsetSdrConsole, 64); }, nullptr},
        {"another file type forced in Settings", [](StartRecheck&) { recordingSettings().prefsFileType = 2; }, nullptr},
    };
    installRecordingMessageSink();  // as the program does: a box from the recording layer shows here
    for (const StartPath how : {StartPath::PlayClick, StartPath::LoopRestart, StartPath::Demod, StartPath::Timestamped}) {
        for (const Replacement& c : replacements) {
            SCOPED_TRACE(std::string(startPathName(how)) + ", " + c.name);
            recordingSettings().reset();
            loadRecording("3", loadedParams());
            c.apply(*this);
            const qsizetype before = dialogs.messages().size();
            const StartOutcome started = startAs(*w, how);
            if (!c.says) {
                EXPECT_TRUE(started.sent);
                EXPECT_EQ(started.endSecond, 3);
                EXPECT_EQ(started.sampleRate, 48000.0) << "the span as loaded";
                EXPECT_EQ(dialogs.messages().size(), before) << dialogs.messages().join("\n").toStdString();
                continue;
            }
            EXPECT_FALSE(started.sent);
            ASSERT_EQ(dialogs.messages().size(), before + 1) << dialogs.messages().join("\n").toStdString();
            const QString text = dialogs.messages().last();
            EXPECT_TRUE(text.startsWith("The recording cannot be started: its file \"" +
                                        QString::fromStdString(shown.path.string()) +
                                        "\" has changed since it was loaded: " + c.says))
                << text.toStdString();
            EXPECT_TRUE(text.endsWith(". To use it as it is now, choose another recording in the list, then this one again."))
                << text.toStdString();
            std::ifstream old(root / "out/Demod.wav", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), kOldDemod);
            EXPECT_EQ(std::distance(fs::directory_iterator(root / "out"), fs::directory_iterator()), 1)
                << "no other file written";
        }
    }
}

// The header read again at a start writes nothing to the system log: a
// looping one-second span would write a line a second, and a file that is
// no recording now its 2,100-line header dump at each try. The load from
// the list logs what it opened, as before.
TEST_F(StartRecheck, AStartWritesNothingToTheSystemLog)
{
    QStringList logged;
    systemlog::setSink([&](const std::string& line) { logged.append(QString::fromStdString(line)); });
    for (const StartPath how : {StartPath::PlayClick, StartPath::LoopRestart, StartPath::Demod, StartPath::Timestamped}) {
        SCOPED_TRACE(startPathName(how));
        logged.clear();
        loadRecording("3", loadedParams());
        EXPECT_TRUE(logged.contains("Open file of type sdr radio")) << logged.join("\n").toStdString();
        logged.clear();
        EXPECT_TRUE(startAs(*w, how).sent);
        EXPECT_EQ(logged.size(), 0) << logged.join("\n").toStdString();
        if (how == StartPath::PlayClick) {
            w->BevelButtonPlay().setValue(false);
            w->BevelButtonPlay_Action();
        }
        std::ofstream(shown.path, std::ios::binary) << std::string(2000000, 'x');
        EXPECT_FALSE(startAs(*w, how).sent);
        EXPECT_EQ(logged.size(), 0) << "the first of " << logged.size() << " lines: " << logged.value(0).toStdString();
    }
    systemlog::setSink(nullptr);
}

// The refusal of a replaced recording names what to do; done as written,
// with clicks on the rows of the real recording list, Play and Demod start
// the recording as it is now.
TEST_F(StartRecheck, TheStepTheReplacedRecordingsRefusalNamesWorksAsWritten)
{
    fs::create_directories(root / "rec");
    write("another.wav", 3, root / "rec");
    shown = testgen::writeRecording(loadedParams(), root / "rec");
    w = std::make_unique<MainWindow>();
    w->build();
    w->baseDirectory = FolderItem(root / "rec");
    w->PopulateListBox();
    w->show();
    XListBox& list = w->ListboxFileList();
    ASSERT_EQ(list.listCount(), 2);
    ASSERT_TRUE(list.cell(1, 0).contains("shown.wav")) << list.cell(1, 0).toStdString();
    const auto clickRow = [&](int row) {
        const QRect at = list.visualItemRect(list.topLevelItem(row));
        ASSERT_FALSE(at.isEmpty());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
        ASSERT_TRUE(finishMainWindowLoad(*w));
    };
    for (const StartPath how : {StartPath::PlayClick, StartPath::Demod}) {
        SCOPED_TRACE(startPathName(how));
        clickRow(0);
        shown = testgen::writeRecording(loadedParams(), root / "rec");
        clickRow(1);
        ASSERT_EQ(w->currentRecordingFile->samples_per_sec, 48000u);
        markSpan("3");
        testgen::RecordingParams faster = loadedParams();
        faster.sampleRate = 96000;
        renameOver(faster);

        EXPECT_FALSE(startAs(*w, how).sent);
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_TRUE(dialogs.messages().last().endsWith("choose another recording in the list, then this one again."))
            << dialogs.messages().last().toStdString();

        clickRow(0);
        clickRow(1);
        const qsizetype now = dialogs.messages().size();
        const StartOutcome started = startAs(*w, how);
        EXPECT_TRUE(started.sent);
        EXPECT_EQ(started.sampleRate, 96000.0) << "the recording as it is now";
        EXPECT_EQ(dialogs.messages().size(), now) << dialogs.messages().join("\n").toStdString();
        if (how == StartPath::PlayClick) {
            w->BevelButtonPlay().setValue(false);
            w->BevelButtonPlay_Action();
        }
    }
}

}  // namespace
