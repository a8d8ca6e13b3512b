// Demodulation to file from the main window, with libsolkat's file output
// recorded instead of run: where the output goes, the keep rule, what is
// sent, the two buttons and their contextual clicks, the progress window and
// the messages of a failed or refused output.
#include "app/app.h"
#include "chain/filechainclass.h"
#include "demodprogress/windowdemodulatingtofile.h"
#include "dsp/fileoutputclaim.h"
#include "mainwindow/mainwindow.h"
#include "platform/gui/inputmodifiers.h"
#include "recording/recordingfileclass.h"
#include "support/fakedialogs.h"
#include "support/fileoutputrecorder.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class DemodWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kavlor-demodtofile-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
        fs::create_directories(dir / "here");
        oldCwd = fs::current_path();
        fs::current_path(dir / "here");
        w = std::make_unique<MainWindow>();
        w->build();
        auto r = std::make_shared<RecordingFileClass>();
        r->file = dir / "rec.wav";
        std::ofstream(*r->file) << "x";
        // Sparse, never read here: it holds the 400 s the longest case below gives it.
        fs::resize_file(*r->file, 44 + 400 * 192000 * 4);
        r->numberSeconds = 300;
        r->bits_per_sample = 16;
        r->dataStartPositon = 44;
        r->CenterFreq = 7000000;
        r->samples_per_sec = 192000;
        r->dt1 = *PlatformDate::fromComponents(2024, 3, 5, 13, 58, 10);
        w->currentRecordingFile = r;
        w->TextFieldSecStart().setText("312.9");
        w->TextFieldSecEnd().setText("320.5");
        w->TextFieldDemodStart().setText("7074");
        w->TextFieldDemodEnd().setText("7077");
        w->TextFieldPBT().setText("0.3");
        w->PopupMenuMode().setListIndex(4);
        rec.finishWith(dsp::FileOutcome::Complete);
    }
    void TearDown() override
    {
        w.reset();
        fs::current_path(oldCwd);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    static std::string read(const fs::path& p)
    {
        std::ifstream f(p);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    FakeDialogs dialogs;
    FileOutputRecorder rec;
    fs::path dir, oldCwd;
    std::unique_ptr<MainWindow> w;
};

struct PlaceCase {
    const char* name;
    int folder;  // 0 unset, 1 the out folder, 2 a folder that is gone, 3 a file
    const char* expected;  // relative to dir
};

TEST_F(DemodWindow, OutputPlacement)
{
    write(dir / "afile", "x");
    const PlaceCase cases[] = {{"no demod folder: the working folder", 0, "here/Demod.wav"},
                               {"the demod folder", 1, "out/Demod.wav"},
                               {"a demod folder that is gone", 2, "here/Demod.wav"},
                               {"a demod folder that is a file", 3, "here/Demod.wav"}};
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItem folders[] = {FolderItem(), dir / "out", dir / "gone", dir / "afile"};
        w->demodDirectory = folders[c.folder];
        rec.clear();
        w->DemodToFile("Demod.wav", false, QString());
        ASSERT_EQ(rec.starts.size(), 1u);
        EXPECT_EQ(rec.starts[0].outPath, (dir / c.expected).native());
    }
}

TEST_F(DemodWindow, TwelveArgumentsWithTheAgcAroundTheOutput)
{
    w->PopupMenuMode().setListIndex(6);  // CWU, no App: the tone counts as 800 Hz
    w->TextFieldDemodStart().setText("500");
    w->TextFieldDemodEnd().setText("503");
    w->DemodToFile("Demod.wav", false, QString());
    ASSERT_EQ(rec.starts.size(), 1u);
    const FileOutputRecorder::Start& s = rec.starts[0];
    EXPECT_EQ(s.inPath, (dir / "rec.wav").native());
    EXPECT_EQ(s.bitsPerSample, 16);
    EXPECT_EQ(s.dataStart, 44);
    EXPECT_EQ(s.startSecond, 312);
    EXPECT_EQ(s.endSecond, 300) << "held to the length";
    EXPECT_EQ(s.mode, 4);
    EXPECT_NEAR(s.lowKHz, 500.7, 1e-9);
    EXPECT_NEAR(s.highKHz, 503.7, 1e-9);
    EXPECT_NEAR(s.pbtKHz, 0.0, 1e-9);
    EXPECT_EQ(s.centreHz, 7000000.0);
    EXPECT_EQ(s.sampleRate, 192000.0);
    EXPECT_EQ(s.floatSamples, 0);
    EXPECT_FALSE(s.append);
    EXPECT_EQ(rec.agcCalls.size(), 2u) << "before the output and after it";
    EXPECT_EQ(rec.calls.front(), "SetAgcParameters");
    EXPECT_EQ(rec.calls.back(), "SetAgcParameters");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(DemodWindow, AChainSendsItsBlock)
{
    auto r = w->currentRecordingFile;
    r->file.reset();
    r->chain = std::make_shared<FileChainClass>();
    r->chain->mb = std::make_shared<FileChainClass::Block>(1000000, 0);
    r->sampleEncoding = RecordingFileClass::SampleEncoding::IeeeFloat;
    w->DemodToFile("Demod.wav", false, QString());
    ASSERT_EQ(rec.starts.size(), 1u);
    EXPECT_TRUE(rec.starts[0].chain);
    EXPECT_EQ(rec.starts[0].floatSamples, 1);
}

struct KeepCase {
    const char* name;
    bool keep;
    bool existsAtStart;
    bool append;
};

TEST_F(DemodWindow, KeepRule)
{
    const KeepCase cases[] = {{"plain: the old file stays until the new one is complete", false, true, false},
                              {"contextual: kept and added to", true, true, true}};
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        write(dir / "here/Demod.wav", "old");
        bool existed = false;
        rec.onFileStart = [&](const FileOutputRecorder::Start& s) { existed = fs::exists(s.outPath); };
        rec.clear();
        w->DemodToFile("Demod.wav", c.keep, QString());
        ASSERT_EQ(rec.starts.size(), 1u);
        EXPECT_EQ(existed, c.existsAtStart);
        EXPECT_EQ(rec.starts[0].append, c.append);
    }
}

struct RefusalCase {
    const char* name;
    int why;  // 0 a folder in the way, 1 chain without block, 2 no file, 3 claim held elsewhere
    const char* message;  // start of the message; nullptr: none
};

TEST_F(DemodWindow, RefusalsStartNothingAndTouchNothing)
{
    const RefusalCase cases[] = {{"the old output cannot be removed", 0, "Could not replace\n"},
                                 {"a chain without block", 1, nullptr},
                                 {"a recording without file", 2, nullptr},
                                 {"the batch window writes", 3, "The file output is busy with Demodulate Multiple Files"}};
    const int other = 0;
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "here/Demod.wav");
        if (c.why == 0) {
            fs::create_directories(dir / "here/Demod.wav/inside");
        } else {
            write(dir / "here/Demod.wav", "old");
        }
        RecordingFileClass& r = *w->currentRecordingFile;
        const auto file = r.file;
        if (c.why == 1)
            r.chain = std::make_shared<FileChainClass>();
        if (c.why == 2)
            r.file.reset();
        if (c.why == 3)
            ASSERT_TRUE(dsp::FileOutputClaim::take(&other, "Demodulate Multiple Files"));
        rec.clear();
        const qsizetype before = dialogs.messages().size();
        w->DemodToFile("Demod.wav", false, QString());
        dsp::FileOutputClaim::release(&other);
        r.chain.reset();
        r.file = file;
        EXPECT_TRUE(rec.starts.empty());
        EXPECT_TRUE(rec.agcCalls.empty());
        if (c.message) {
            ASSERT_EQ(dialogs.messages().size(), before + 1);
            EXPECT_TRUE(dialogs.messages().last().startsWith(c.message)) << dialogs.messages().last().toStdString();
            EXPECT_TRUE(dialogs.messages().last().contains("Demod.wav"));
        } else {
            EXPECT_EQ(dialogs.messages().size(), before);
        }
        if (c.why != 0)
            EXPECT_EQ(read(dir / "here/Demod.wav"), "old") << "nothing deleted for nothing";
        EXPECT_FALSE(dsp::FileOutputClaim::heldBy(w.get())) << "the claim is given back";
    }
}

struct OutcomeCase {
    dsp::FileOutcome outcome;
    const char* says;  // nullptr: no message
};

TEST_F(DemodWindow, AFailedOutputSaysSoNamingTheFile)
{
    const OutcomeCase cases[] = {{dsp::FileOutcome::Complete, nullptr},
                                 {dsp::FileOutcome::NoSpace, "the disk is full"},
                                 {dsp::FileOutcome::OutputNotCreated, "could not be created"},
                                 {dsp::FileOutcome::RecordingUnreadable, "recording could not be read"},
                                 {dsp::FileOutcome::NotAppendable, "not a mono 16-bit"}};
    for (const OutcomeCase& c : cases) {
        rec.finishWith(c.outcome);
        const qsizetype before = dialogs.messages().size();
        w->DemodToFile("Demod.wav", false, QString());
        if (!c.says) {
            EXPECT_EQ(dialogs.messages().size(), before);
            continue;
        }
        ASSERT_EQ(dialogs.messages().size(), before + 1);
        const QString m = dialogs.messages().last();
        EXPECT_TRUE(m.contains(c.says)) << m.toStdString();
        EXPECT_TRUE(m.contains(QString::fromStdString((dir / "here/Demod.wav").string()))) << m.toStdString();
    }
    // libsolkat's reason, the system's text, follows the outcome
    rec.finishWith(dsp::FileOutcome::OutputNotCreated);
    rec.failureText = "Permission denied";
    w->DemodToFile("Demod.wav", false, QString());
    EXPECT_EQ(dialogs.messages().last().toStdString(), "Could not write " + (dir / "here/Demod.wav").string()
                                                           + ": the output file could not be created (Permission denied).");
}

// The progress window shows the output's share until nothing is left, then closes by itself.
TEST_F(DemodWindow, ProgressWindowFollowsTheOutputAndClosesAtTheEnd)
{
    rec.script = {{1000000, 1000000, dsp::FileOutcome::Complete},
                  {250000, 1000000, dsp::FileOutcome::Complete},
                  {0, 1000000, dsp::FileOutcome::Complete}};
    QStringList seen;
    QString title;
    // What the window shows after each of its ticks: connected after the
    // window's own handler, this runs once the tick has set the label, so
    // every reading is seen however late a loaded machine runs the ticks.
    rec.onFileStart = [&](const FileOutputRecorder::Start&) {
        WindowDemodulatingToFile* p = WindowDemodulatingToFile::instance();
        QObject::connect(&p->Timer1(), &QTimer::timeout, p, [&seen, &title, p] {
            title = p->windowTitle();
            if (seen.isEmpty() || seen.last() != p->Label1().text())
                seen << p->Label1().text();
        });
    };
    w->DemodToFile("Demod.wav", false, QString());
    rec.onFileStart = nullptr;
    EXPECT_EQ(title, "Demodulating to File Demod.wav");
    EXPECT_TRUE(seen.contains("75% .8 of 1.0 Mbytes")) << seen.join("|").toStdString();
    EXPECT_EQ(WindowDemodulatingToFile::existing(), nullptr);
    EXPECT_EQ(rec.fileStops, 0);
}

// Closing the progress window is the user's cancel: the output stops, and no message follows.
TEST_F(DemodWindow, ClosingTheProgressWindowStopsTheOutput)
{
    rec.script = {{500000, 1000000, dsp::FileOutcome::Complete}};
    QTimer::singleShot(450, [] {
        if (WindowDemodulatingToFile* p = WindowDemodulatingToFile::existing())
            p->close();
    });
    const qsizetype before = dialogs.messages().size();
    rec.onFileStart = nullptr;
    w->DemodToFile("Demod.wav", false, QString());
    EXPECT_GE(rec.fileStops, 1);
    EXPECT_EQ(dialogs.messages().size(), before);
}

// ---- refused before anything is touched ----

struct NothingCase {
    const char* name;
    const char* secStart;
    const char* secEnd;
    const char* low;
    const char* high;
    const char* says;  // after "Nothing to demodulate: " or "Nothing to play: "
    uint64_t bits = 16;     // the recording's word size
    uint64_t rate = 48000;  // the recording's sample rate; 0: none in its header
};

// Typed spans and ranges that give nothing, through every button that starts
// an output or a playback: refused with one message, nothing started, the
// old Demod.wav byte for byte as it was and no other file made.
TEST_F(DemodWindow, NothingToDemodulateIsRefusedBeforeAnyFileIsTouched)
{
    RecordingFileClass& r = *w->currentRecordingFile;
    r.CenterFreq = 7100000;  // the band 7076 to 7124 kHz
    r.samples_per_sec = 48000;
    const std::string old("RIFF\x24\0\0\0WAVE the old Demod.wav", 31);
    {
        std::ofstream(dir / "here/Demod.wav", std::ios::binary) << old;
    }
    const char* outside = "lies outside the recording's band, 7076 to 7124 kHz";
    const NothingCase cases[] = {
        {"0 to 0 seconds", "0", "0", "7100", "7103", "the span 0 to 0 seconds is empty"},
        {"nan seconds", "nan", "nan", "7100", "7103", "the span 0 to 0 seconds is empty"},
        {"reversed seconds", "5", "0", "7100", "7103", "the span 5 to 0 seconds is empty"},
        {"under one second", "0.5", "0.9", "7100", "7103", "the span 0 to 0 seconds is empty"},
        {"abc in every field", "abc", "abc", "abc", "abc", "the span 0 to 0 seconds is empty"},
        {"above the band", "0", "10", "9000", "9002", outside},
        {"no kHz", "0", "10", "0", "0", "the range 0 to 0 kHz is empty"},
        {"1e19 kHz", "0", "10", "1e19", "2e19", outside},
        {"-1e300 kHz", "0", "10", "-1e300", "-1e299", outside},
        {"infinite kHz", "0", "10", "7100", "1e400", "the range 7100 to INF kHz is not finite"},
        {"64-bit words", "0", "10", "7100", "7103", "64 bits wide: unsupported bits per sample", 64},
        {"no sample rate", "0", "10", "7100", "7103", "the recording gives no sample rate", 16, 0},
    };
    enum Path { DemodClick, DemodContextual, TimestampedClick, PlayClick };
    for (const NothingCase& c : cases) {
        for (Path path : {DemodClick, DemodContextual, TimestampedClick, PlayClick}) {
            SCOPED_TRACE(std::string(c.name) + ", path " + std::to_string(path));
            w->TextFieldSecStart().setText(c.secStart);
            w->TextFieldSecEnd().setText(c.secEnd);
            w->TextFieldDemodStart().setText(c.low);
            w->TextFieldDemodEnd().setText(c.high);
            r.bits_per_sample = c.bits;
            r.samples_per_sec = c.rate;
            rec.clear();
            const qsizetype before = dialogs.messages().size();
            InputModifiers::record(Qt::NoModifier, path == DemodContextual);
            if (path == DemodClick || path == DemodContextual) {
                if (!w->BevelButtonDemod_MouseDown(5, 5))
                    w->BevelButtonDemod_Action();
            } else if (path == TimestampedClick) {
                if (!w->BevelButtonTimestampedDemod_MouseDown(5, 5))
                    w->BevelButtonTimestampedDemod_Action();
            } else {
                w->BevelButtonPlay().setValue(true);
                w->BevelButtonPlay_Action();
                EXPECT_FALSE(w->BevelButtonPlay().value()) << "Play comes up again";
            }
            EXPECT_TRUE(rec.starts.empty());
            ASSERT_EQ(dialogs.messages().size(), before + 1);
            const QString lead = path == PlayClick ? "Nothing to play: " : "Nothing to demodulate: ";
            EXPECT_TRUE(dialogs.messages().last().startsWith(lead)) << dialogs.messages().last().toStdString();
            EXPECT_TRUE(dialogs.messages().last().contains(c.says)) << dialogs.messages().last().toStdString();
            EXPECT_EQ(read(dir / "here/Demod.wav"), old);
            EXPECT_EQ(std::distance(fs::directory_iterator(dir / "here"), fs::directory_iterator()), 1);
        }
    }
    InputModifiers::record(Qt::NoModifier, false);
    r.bits_per_sample = 16;
    r.samples_per_sec = 48000;
    // a range over the band's edge is still demodulated
    w->TextFieldSecStart().setText("0");
    w->TextFieldSecEnd().setText("10");
    w->TextFieldDemodStart().setText("7120");
    w->TextFieldDemodEnd().setText("7130");
    rec.clear();
    if (!w->BevelButtonDemod_MouseDown(5, 5))
        w->BevelButtonDemod_Action();
    EXPECT_EQ(rec.starts.size(), 1u);
}

// ---- the buttons ----

struct ButtonCase {
    const char* name;
    bool lock, playing;
    const char* end;  // past the length: the checks refuse
    bool starts;
    int messages;
};

TEST_F(DemodWindow, ButtonGuards)
{
    w->currentRecordingFile->numberSeconds = 400;  // the span 312 to 399 s holds seconds
    const ButtonCase cases[] = {{"locked", true, false, "399", false, 0},
                                {"playing", false, true, "399", false, 0},
                                {"checks refuse: one message", false, false, "500", false, 1},
                                {"plain click", false, false, "399", true, 0}};
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        w->preventUiStuff = c.lock;
        w->BevelButtonPlay().setValue(c.playing);
        w->TextFieldSecEnd().setText(c.end);
        rec.clear();
        const qsizetype before = dialogs.messages().size();
        InputModifiers::record(Qt::NoModifier, false);
        // as the button delivers a click: MouseDown, then Action unless it took the press
        if (!w->BevelButtonDemod_MouseDown(5, 5))
            w->BevelButtonDemod_Action();
        EXPECT_EQ(rec.starts.size(), c.starts ? 1u : 0u);
        EXPECT_EQ(dialogs.messages().size() - before, c.messages);
    }
    w->preventUiStuff = false;
    w->BevelButtonPlay().setValue(false);
}

TEST_F(DemodWindow, ContextualClicksKeepTheFileAndReuseTheLastStampedName)
{
    w->currentRecordingFile->numberSeconds = 400;
    w->TextFieldSecEnd().setText("399");
    InputModifiers::record(Qt::NoModifier, true);
    EXPECT_TRUE(w->BevelButtonDemod_MouseDown(5, 5)) << "the press is taken";
    ASSERT_EQ(rec.starts.size(), 1u);
    EXPECT_TRUE(rec.starts[0].append);
    EXPECT_EQ(fs::path(rec.starts[0].outPath).filename(), "Demod.wav");

    // first contextual Timestamped click: a new name, kept
    rec.clear();
    EXPECT_TRUE(w->BevelButtonTimestampedDemod_MouseDown(5, 5));
    ASSERT_EQ(rec.starts.size(), 1u);
    EXPECT_EQ(fs::path(rec.starts[0].outPath).filename(), "7074.0 USB 05-Mar-2024 14.03.22.wav");
    EXPECT_TRUE(rec.starts[0].append);

    // a plain click makes a new name from the fields as they are now
    w->PopupMenuMode().setListIndex(5);
    InputModifiers::record(Qt::NoModifier, false);
    rec.clear();
    EXPECT_FALSE(w->BevelButtonTimestampedDemod_MouseDown(5, 5));
    w->BevelButtonTimestampedDemod_Action();
    ASSERT_EQ(rec.starts.size(), 1u);
    EXPECT_EQ(fs::path(rec.starts[0].outPath).filename(), "7077.0 LSB 05-Mar-2024 14.03.22.wav");
    EXPECT_FALSE(rec.starts[0].append);
    EXPECT_EQ(w->lastTimestampedFilePath, "7077.0 LSB 05-Mar-2024 14.03.22.wav");

    // a contextual one reuses it whatever the fields say now
    w->PopupMenuMode().setListIndex(0);
    InputModifiers::record(Qt::NoModifier, true);
    rec.clear();
    EXPECT_TRUE(w->BevelButtonTimestampedDemod_MouseDown(5, 5));
    ASSERT_EQ(rec.starts.size(), 1u);
    EXPECT_EQ(fs::path(rec.starts[0].outPath).filename(), "7077.0 LSB 05-Mar-2024 14.03.22.wav");
    EXPECT_TRUE(rec.starts[0].append);
    InputModifiers::record(Qt::NoModifier, false);
}

TEST_F(DemodWindow, NoStartDateNoStampedName)
{
    w->currentRecordingFile->numberSeconds = 400;
    w->TextFieldSecEnd().setText("399");
    w->currentRecordingFile->dt1 = PlatformDate();
    InputModifiers::record(Qt::NoModifier, false);
    w->BevelButtonTimestampedDemod_Action();
    EXPECT_TRUE(rec.starts.empty());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().last().contains("no start time"));
}

TEST_F(DemodWindow, SetDemodFileDirectory)
{
    w->preventUiStuff = true;  // not looked at
    dialogs.folderReplies = {std::nullopt, QString::fromStdString((dir / "out").string())};
    EXPECT_TRUE(w->_FileSetDemodFileDirectory_Action());
    EXPECT_FALSE(w->demodDirectory.has_value()) << "cancel changes nothing";
    EXPECT_TRUE(w->_FileSetDemodFileDirectory_Action());
    ASSERT_TRUE(w->demodDirectory.has_value());
    EXPECT_EQ(*w->demodDirectory, dir / "out");
    w->preventUiStuff = false;
}

}  // namespace
