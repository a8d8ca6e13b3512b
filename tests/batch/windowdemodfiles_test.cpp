// The Demodulate Multiple Files window with libsolkat's file output faked
// (the recorder answers the status polls from a script): opening on the main
// window's folder and settings, the tree, the entry list, the setup file
// commands, and runs driven tick by tick through XTimer::fire().
#include <gtest/gtest.h>

#include "app/app.h"
#include "batch/windowdemodfiles.h"
#include "dsp/demodrangecheck.h"
#include "dsp/demodtuning.h"
#include "dsp/fileoutputclaim.h"
#include "mainwindow/mainwindow.h"
#include "platform/values/numbers.h"
#include "platform/values/platformdate.h"
#include "support/fakedialogs.h"
#include "support/startedapp.h"
#include "support/fileoutputrecorder.h"
#include "testgen/formatwriter.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

namespace {

namespace fs = std::filesystem;
using dsp::FileOutcome;

constexpr uint32_t kRate = 125000;

class BatchWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid() && out.isValid());
        app = startedApp(dialogs);
        main = std::make_unique<MainWindow>();
        main->build();
        app->w = main.get();
        app->prefsCwToneHz = 800;
        recordings = {make("a.wav", 1700000000), make("b.wav", 1700000600), make("c.wav", 1700001200)};
        fs::create_directories(root() / "sub");
        fs::create_directories(root() / ".cache");
        std::ofstream(root() / ".hidden.wav") << "x";
        main->baseDirectory = root();
        main->demodDirectory = fs::path(out.path().toStdString());
        // a range inside the recordings' band (7037.5 to 7162.5 kHz), taken by the window when it opens
        main->TextFieldDemodStart().setText("7110");
        main->TextFieldDemodEnd().setText("7113");
        main->TextFieldPBT().setText("0"); // as the preferences give it; a job refuses an empty one
        // libsolkat would write the output file; the fake makes an empty one
        rec.onFileStart = [](const FileOutputRecorder::Start& s) { std::ofstream(s.outPath) << "wav"; };
    }
    void TearDown() override
    {
        if (win)
            win->close();
        delete win.data();
        app->w = nullptr;
    }

    fs::path root() const { return fs::path(folder.path().toStdString()); }
    fs::path outDir() const { return fs::path(out.path().toStdString()); }

    fs::path make(const std::string& name, int64_t startUnix)
    {
        testgen::RecordingParams p;
        p.format = "perseus";
        p.sampleRate = kRate;
        p.centerFreqHz = 7100000;
        p.startUnix = startUnix;
        p.seconds = 1.0;
        p.fileName = name;
        return testgen::writeRecording(p, root()).path;
    }

    void open()
    {
        win = new WindowDemodFiles;
        win->build();
    }

    // Selects the file rows named, in any order.
    void select(std::initializer_list<const char*> names)
    {
        XListBox& list = win->ListboxFileList();
        list.clearSelection();
        for (int64_t r = 0; r < list.listCount(); ++r)
            for (const char* n : names)
                if (list.cell(r, 0) == QString::fromLatin1(n))
                    list.setSelected(r, true);
    }

    void addEntry(const char* low, const char* high, const char* mode, const char* pbt)
    {
        win->Listbox2().addRow(QStringList{low, high, mode, pbt});
    }

    // Ticks until `n` jobs were started and each finished `how` (the first
    // poll of each job reports half done).
    void runJobs(size_t n, FileOutcome how = FileOutcome::Complete)
    {
        for (size_t tick = 0; tick < 100 + 4 * n && (rec.starts.size() < n || win->jobRunning() || win->demodState != 0);
             ++tick) {
            win->Timer3().fire();
            if (win->jobRunning()) {
                rec.script = {{1000, 2000, FileOutcome::Complete}};
                win->Timer1().fire();
                rec.finishWith(how, 2000);
                win->Timer1().fire();
            }
        }
    }

    // The reports shown at the ends of runs, each as one text: the counts,
    // the lines shown below them and the details.
    QStringList reports() const
    {
        QStringList texts;
        for (const Dialogs::Alert& a : dialogs.alerts)
            texts << QStringList{a.message, a.explanation, a.details}.join(u'\n');
        return texts;
    }

    std::vector<std::string> outputNames() const
    {
        std::vector<std::string> names;
        for (const auto& s : rec.starts)
            names.push_back(fs::path(s.outPath).filename().string());
        return names;
    }

    QTemporaryDir folder, out;
    FakeDialogs dialogs{true};
    FileOutputRecorder rec;
    std::unique_ptr<App> app;
    std::unique_ptr<MainWindow> main;
    QPointer<WindowDemodFiles> win;  // deletes itself once closed
    std::vector<fs::path> recordings;
};

TEST_F(BatchWindow, OpeningTakesTheMainWindowsFolderAndTenSettings)
{
    main->CheckBoxAgc().setValue(true);
    main->CheckboxAgcHang().setValue(true);
    main->SliderAgcDecay().setValue64(250);
    main->SliderAgcManual().setValue64(40);
    main->SliderAgcSlope().setValue64(120);
    main->SliderAgcThreshold().setValue64(-80);
    main->PopupMenuMode().setListIndex(4);
    main->TextFieldDemodStart().setText("540");
    main->TextFieldDemodEnd().setText("549");
    main->TextFieldPBT().setText("0.5");
    rec.clear();
    open();
    EXPECT_TRUE(win->CheckBoxAgc().value());
    EXPECT_TRUE(win->CheckboxAgcHang().value());
    EXPECT_EQ(win->SliderAgcDecay().value64(), 250);
    EXPECT_EQ(win->SliderAgcManual().value64(), 40);
    EXPECT_EQ(win->SliderAgcSlope().value64(), 120);
    EXPECT_EQ(win->SliderAgcThreshold().value64(), -80);
    EXPECT_EQ(win->PopupMenuMode().listIndex(), 4);
    EXPECT_EQ(win->TextFieldDemodStart().text(), "540");
    EXPECT_EQ(win->TextFieldDemodEnd().text(), "549");
    EXPECT_EQ(win->TextFieldPBT().text(), "0.5");
    EXPECT_EQ(win->LabelAgcSlope().text(), "12 dB");
    ASSERT_FALSE(rec.agcCalls.empty());
    const FileOutputRecorder::Agc last = rec.agcCalls.back();
    EXPECT_EQ(last.agcOn, 1);
    EXPECT_EQ(last.hangOn, 1);
    EXPECT_EQ(last.thresholdDb, -80);
    EXPECT_EQ(last.manualDb, 40);
    EXPECT_EQ(last.slopeDb, 12);
    EXPECT_EQ(last.decayMs, 250);
    EXPECT_EQ(win->baseDirectory, main->baseDirectory);
}

TEST_F(BatchWindow, WithoutARecordingFolderNothingIsTaken)
{
    main->baseDirectory.reset();
    main->TextFieldDemodStart().setText("540");
    open();
    EXPECT_EQ(win->ListboxFileList().listCount(), 0);
    EXPECT_EQ(win->TextFieldDemodStart().text(), "");
    EXPECT_EQ(win->LabelAgcDecay().text(), "-");
}

TEST_F(BatchWindow, TheTreeListsNamesInOrderWithoutHiddenFiles)
{
    open();
    XListBox& list = win->ListboxFileList();
    QStringList rows;
    for (int64_t r = 0; r < list.listCount(); ++r)
        rows << list.cell(r, 0);
    EXPECT_EQ(rows, (QStringList{".cache", "a.wav", "b.wav", "c.wav", "sub"}));
    EXPECT_TRUE(list.rowIsFolder(0));
    EXPECT_FALSE(list.rowIsFolder(1));
    // the queue follows row order, not the order of selection; folders never queue
    list.setSelected(3, true);
    list.setSelected(1, true);
    list.setSelected(4, true);
    ASSERT_EQ(win->selectedFiles.size(), 2u);
    EXPECT_EQ(*win->selectedFiles[0], recordings[0]);
    EXPECT_EQ(*win->selectedFiles[1], recordings[2]);
    EXPECT_EQ(win->selectedRows, (std::vector<int64_t>{1, 3}));
    EXPECT_TRUE(win->Label10().text().startsWith("Center freq: 7100.000\nSample rate: 125.000\n"))
        << win->Label10().text().toStdString();
    EXPECT_TRUE(win->Label10().text().endsWith("Seconds: 1")) << win->Label10().text().toStdString();
    // a refresh selects the row at the first selected index again
    win->_SetupRefreshFileList_Action();
    ASSERT_EQ(win->selectedFiles.size(), 1u);
    EXPECT_EQ(*win->selectedFiles[0], recordings[0]);
}

// A crafted SDR Console start (UTCSeconds near 2^63) shows the latest date
// the program keeps instead of overflowing (the sanitizer build aborts).
TEST_F(BatchWindow, AStartFarBeyondTheCalendarIsShownAtItsLimit)
{
    testgen::RecordingParams p;
    p.format = "sdrconsole";
    p.sampleRate = kRate;
    p.centerFreqHz = 7100000;
    p.startUnix = std::numeric_limits<int64_t>::max() - 1000000;
    p.seconds = 1.0;
    p.fileName = "far.wav";
    testgen::writeRecording(p, root());
    open();
    select({"far.wav"});
    ASSERT_EQ(win->selectedFiles.size(), 1u);
    const PlatformDate limit = PlatformDate::fromUnix(PlatformDate::kUnixLimit);
    EXPECT_TRUE(win->Label10().text().contains(QStringLiteral("Starting: ") + limit.shortDate() + " "))
        << win->Label10().text().toStdString();
}

TEST_F(BatchWindow, StartDemodulatesEachSelectedRecordingInRowOrder)
{
    open();
    win->PopupMenuMode().setListIndex(4);
    win->TextFieldDemodStart().setText("7110");
    win->TextFieldDemodEnd().setText("7113");
    win->TextFieldPBT().setText("0.1");
    select({"c.wav", "a.wav", "b.wav"});
    win->PushButton1_Action();
    runJobs(3);
    ASSERT_EQ(rec.starts.size(), 3u);
    EXPECT_EQ(win->demodState, 0);
    for (size_t i = 0; i < 3; ++i) {
        const FileOutputRecorder::Start& s = rec.starts[i];
        EXPECT_EQ(s.inPath, recordings[i].string());
        EXPECT_EQ(s.bitsPerSample, 16);
        EXPECT_EQ(s.startSecond, 0);
        EXPECT_EQ(s.endSecond, 1);
        EXPECT_EQ(s.sampleRate, double(kRate));
        EXPECT_EQ(s.centreHz, 7100000.0);
        EXPECT_EQ(s.mode, 4);
        EXPECT_DOUBLE_EQ(s.lowKHz, 7110);
        EXPECT_DOUBLE_EQ(s.pbtKHz, 0.1);
        EXPECT_FALSE(s.append);
        EXPECT_EQ(s.floatSamples, 0) << "the encoding is set before the start";
    }
    EXPECT_EQ(outputNames(), (std::vector<std::string>{"7110.0 USB 14-Nov-2023 22.13.20.wav.tmp",
                                                       "7110.0 USB 14-Nov-2023 22.23.20.wav.tmp",
                                                       "7110.0 USB 14-Nov-2023 22.33.20.wav.tmp"}));
    for (const std::string& n : outputNames()) {
        EXPECT_TRUE(fs::exists(outDir() / fs::path(n).replace_extension())) << n;
        EXPECT_FALSE(fs::exists(outDir() / n)) << n;
    }
    EXPECT_EQ(win->Label9().text(), "Finished");
    QCoreApplication::processEvents();
    EXPECT_TRUE(reports().isEmpty() && dialogs.messages().isEmpty()) << "a clean run reports nothing";
    EXPECT_FALSE(dsp::FileOutputClaim::heldByOther(nullptr)) << "the claim goes with the last job";
}

TEST_F(BatchWindow, StartAllRunsEveryEntryOnEveryRecordingInOrder)
{
    open();
    addEntry("7110", "7113", "USB", "0");
    addEntry("7109", "7112.5", "lsb", "0");
    addEntry("7100", "7101", "CWU", "0");
    select({"a.wav", "b.wav"});
    win->PushButton2_Action();
    runJobs(6);
    ASSERT_EQ(rec.starts.size(), 6u);
    const int64_t modes[] = {4, 5, 4};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(rec.starts[i].inPath, recordings[i / 3].string()) << i;
        EXPECT_EQ(rec.starts[i].mode, modes[i % 3]) << i;
    }
    EXPECT_EQ(win->freqRowCounter, 0);
    EXPECT_TRUE(win->selectedFiles.empty());
    EXPECT_EQ(win->demodState, 0);
    // the CW entry goes out through the one mapping the whole program uses
    const dsp::DemodTuning cw = dsp::demodTuningFor(6, 7100, 7101, 0, 800);
    EXPECT_DOUBLE_EQ(rec.starts[2].lowKHz, cw.lowKHz);
    EXPECT_DOUBLE_EQ(rec.starts[2].highKHz, cw.highKHz);
    EXPECT_DOUBLE_EQ(rec.starts[2].pbtKHz, cw.pbtKHz);
    EXPECT_EQ(outputNames()[2], "0.0  14-Nov-2023 22.13.20.wav.tmp");
}

TEST_F(BatchWindow, JobsWithoutAStampGetNumberedNamesWithinARun)
{
    open();
    addEntry("7100", "7101", "CWU", "0");
    addEntry("7150", "7151", "CWL", "0");
    select({"a.wav"});
    win->PushButton2_Action();
    runJobs(2);
    EXPECT_EQ(outputNames(), (std::vector<std::string>{"0.0  14-Nov-2023 22.13.20.wav.tmp",
                                                       "0.0  14-Nov-2023 22.13.20 (2).wav.tmp"}));
}

TEST_F(BatchWindow, StartAllWithoutEntriesEndsTheRunAndSaysSo)
{
    open();
    select({"a.wav"});
    win->PushButton2_Action();
    win->Timer3().fire();
    EXPECT_EQ(win->demodState, 0);
    EXPECT_TRUE(rec.starts.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(reports().size(), 1);
    EXPECT_TRUE(reports()[0].contains("No entries"));
}

TEST_F(BatchWindow, AbortStopsTheJobAndLeavesNoTmp)
{
    open();
    select({"a.wav", "b.wav"});
    win->PushButton1_Action();
    win->Timer3().fire();
    ASSERT_TRUE(win->jobRunning());
    const fs::path tmp = rec.starts.at(0).outPath;
    ASSERT_TRUE(fs::exists(tmp));
    win->PushButton3_Action();
    EXPECT_EQ(rec.fileStops, 1);
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_FALSE(win->jobRunning());
    EXPECT_EQ(win->Label9().text(), "Aborted");
    for (int i = 0; i < 4; ++i)
        win->Timer3().fire();
    EXPECT_EQ(rec.starts.size(), 1u) << "no further job";
}

TEST_F(BatchWindow, StartDuringAJobStopsItAndBeginsAgain)
{
    open();
    select({"a.wav"});
    win->PushButton1_Action();
    win->Timer3().fire();
    const fs::path tmp = rec.starts.at(0).outPath;
    select({"a.wav", "b.wav"});
    win->PushButton1_Action();
    EXPECT_EQ(rec.fileStops, 1);
    EXPECT_FALSE(fs::exists(tmp));
    win->Timer3().fire();
    ASSERT_EQ(rec.starts.size(), 2u);
    EXPECT_EQ(rec.starts[1].inPath, recordings[0].string()) << "the new run starts from its own queue";
    EXPECT_EQ(win->selectedFiles.size(), 1u);
}

TEST_F(BatchWindow, ClosingDuringAJobStopsIt)
{
    open();
    select({"a.wav"});
    win->PushButton1_Action();
    win->Timer3().fire();
    const fs::path tmp = rec.starts.at(0).outPath;
    win->close();
    EXPECT_EQ(rec.fileStops, 1);
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_FALSE(dsp::FileOutputClaim::heldByOther(nullptr));
}

// The window the command made is freed once closed, also mid-job: its job
// stopped, its claim given back, and what the run had to report still shown.
TEST_F(BatchWindow, AClosedWindowIsFreedAlsoDuringAJob)
{
    const QPointer<WindowDemodFiles> first = WindowDemodFiles::instance();
    ASSERT_FALSE(first.isNull());
    first->close();
    EXPECT_EQ(WindowDemodFiles::existing(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    win = WindowDemodFiles::instance();
    select({"a.wav", "b.wav"});
    win->PushButton1_Action();
    win->Timer3().fire();
    rec.finishWith(FileOutcome::RecordingUnreadable);
    win->Timer1().fire();  // a.wav failed; b.wav next
    win->Timer3().fire();
    win->Timer3().fire();
    ASSERT_TRUE(win->jobRunning());
    const fs::path tmp = rec.starts.at(1).outPath;
    const QPointer<WindowDemodFiles> second = win;
    win->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(rec.fileStops, 1);
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_FALSE(dsp::FileOutputClaim::heldByOther(nullptr));
    QCoreApplication::processEvents();
    ASSERT_EQ(reports().size(), 1);
    EXPECT_TRUE(reports()[0].contains("a.wav failed")) << reports()[0].toStdString();
}

// Deleted without a close (the application's end), a window still stops its job.
TEST_F(BatchWindow, DeletingTheWindowStopsItsJob)
{
    open();
    select({"a.wav"});
    win->PushButton1_Action();
    win->Timer3().fire();
    ASSERT_TRUE(win->jobRunning());
    const fs::path tmp = rec.starts.at(0).outPath;
    delete win.data();
    EXPECT_EQ(rec.fileStops, 1);
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_FALSE(dsp::FileOutputClaim::heldByOther(nullptr));
}

TEST_F(BatchWindow, AFailedJobIsSkippedAndReportedWhenTheRunEnds)
{
    open();
    select({"a.wav", "b.wav"});
    win->PushButton1_Action();
    win->Timer3().fire();
    rec.finishWith(FileOutcome::RecordingUnreadable);
    win->Timer1().fire();
    EXPECT_FALSE(fs::exists(rec.starts.at(0).outPath)) << "its .tmp is gone";
    EXPECT_TRUE(win->Label9().text().startsWith("Failed: a.wav")) << win->Label9().text().toStdString();
    EXPECT_TRUE(reports().isEmpty() && dialogs.messages().isEmpty()) << "nothing modal during the run";
    runJobs(2);
    EXPECT_EQ(rec.starts.size(), 2u) << "the next recording still runs";
    QCoreApplication::processEvents();
    ASSERT_EQ(reports().size(), 1);
    EXPECT_TRUE(reports()[0].contains("a.wav failed: the recording could not be read"));
}

TEST_F(BatchWindow, AFullDiskEndsTheRunWithItsReason)
{
    open();
    select({"a.wav", "b.wav", "c.wav"});
    win->PushButton1_Action();
    win->Timer3().fire();
    rec.finishWith(FileOutcome::NoSpace);
    win->Timer1().fire();
    EXPECT_EQ(win->demodState, 0);
    for (int i = 0; i < 4; ++i)
        win->Timer3().fire();
    EXPECT_EQ(rec.starts.size(), 1u);
    QCoreApplication::processEvents();
    ASSERT_EQ(reports().size(), 1);
    EXPECT_TRUE(reports()[0].contains("the disk is full")) << reports()[0].toStdString();
    EXPECT_TRUE(reports()[0].contains(out.path())) << "names the output folder";
}

TEST_F(BatchWindow, AMissingRecordingIsSkippedWithoutAModalBox)
{
    open();
    select({"a.wav", "b.wav", "c.wav"});
    win->PushButton1_Action();
    fs::remove(recordings[1]);
    runJobs(2);
    ASSERT_EQ(rec.starts.size(), 2u);
    EXPECT_EQ(rec.starts[1].inPath, recordings[2].string());
    EXPECT_EQ(win->demodState, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(reports().size(), 1) << "one message, when the run has ended";
    EXPECT_TRUE(reports()[0].contains("b.wav was skipped"));
}

// A recording whose I and Q words libsolkat does not read is skipped with
// the words the main window refuses it with, and the run goes on.
TEST_F(BatchWindow, ARecordingOfUnreadableWordsIsSkippedInTheMainWindowsWords)
{
    struct Case {
        const char* name;
        uint16_t bits; // the fmt chunk's bits per sample
        const char* says;
    };
    const Case cases[] = {
        {"64-bit words", 64, "the recording's I and Q values are 64 bits wide: unsupported bits per sample"},
        {"12-bit words", 12, "the recording's I and Q values are 12 bits wide: unsupported bits per sample"},
        {"no word size", 0, "the recording's I and Q values are 0 bits wide: unsupported bits per sample"},
    };
    auto nameOf = [](const Case& c) { return "wide" + std::to_string(c.bits) + ".wav"; };
    for (const Case& c : cases) {
        const fs::path f = make(nameOf(c), 1700000000);
        std::fstream patch(f, std::ios::in | std::ios::out | std::ios::binary);
        patch.seekp(34);
        patch.put(char(c.bits & 0xff)).put(char(c.bits >> 8));
    }
    open();
    select({"wide0.wav", "wide12.wav", "wide64.wav", "b.wav"});
    win->PushButton1_Action();
    runJobs(1);
    ASSERT_EQ(rec.starts.size(), 1u) << "nothing of them reaches libsolkat";
    EXPECT_EQ(rec.starts[0].inPath, recordings[1].string());
    QCoreApplication::processEvents();
    ASSERT_EQ(reports().size(), 1);
    const QString m = reports()[0];
    EXPECT_TRUE(m.startsWith("The run ended: 1 file written, 3 skipped.")) << m.toStdString();
    for (const Case& c : cases) {
        EXPECT_EQ(dsp::recordingProblem(c.bits, kRate), c.says) << c.name << ": the main window's words";
        EXPECT_TRUE(m.contains(QString::fromStdString(nameOf(c)) + " was skipped: " + c.says + "."))
            << c.name << "\n" << m.toStdString();
    }
}

// A job whose range lies outside the recording's band (7037.5 to 7162.5 kHz
// here) is skipped, the run goes on, and the end of the run says why.
TEST_F(BatchWindow, AJobOutsideTheRecordingsBandIsSkippedAndReported)
{
    open();
    addEntry("7110", "7113", "USB", "0");
    addEntry("9000", "9002", "AM", "0");
    addEntry("-10", "-5", "AM", "0");
    addEntry("1e300", "1e301", "AM", "0");
    addEntry("0", "0", "AM", "0");
    addEntry("7160", "7170", "AM", "0"); // over the band's edge: demodulated
    select({"a.wav"});
    win->PushButton2_Action();
    runJobs(2);
    EXPECT_EQ(win->demodState, 0);
    EXPECT_EQ(outputNames(), (std::vector<std::string>{"7110.0 USB 14-Nov-2023 22.13.20.wav.tmp",
                                                       "7165.0 AM 14-Nov-2023 22.13.20.wav.tmp"}));
    std::vector<std::string> made;
    for (const auto& e : fs::directory_iterator(outDir()))
        made.push_back(e.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"7110.0 USB 14-Nov-2023 22.13.20.wav", "7165.0 AM 14-Nov-2023 22.13.20.wav"}));
    QCoreApplication::processEvents();
    ASSERT_EQ(reports().size(), 1);
    const QString m = reports()[0];
    EXPECT_TRUE(m.contains("a.wav was skipped: the range 9000 to 9002 kHz lies outside the recording's band, "
                           "7037.5 to 7162.5 kHz."))
        << m.toStdString();
    EXPECT_TRUE(m.contains("the range -10 to -5 kHz lies outside")) << m.toStdString();
    EXPECT_TRUE(m.contains("the Low kHz \"1e300\" is outside -1000000000 to 1000000000 kHz")) << m.toStdString();
    EXPECT_TRUE(m.contains("the range 0 to 0 kHz is empty")) << m.toStdString();
    EXPECT_FALSE(m.contains("run stopped")) << m.toStdString();
}

// An output that cannot be made names the file and the system's reason, not
// a folder that is fine.
TEST_F(BatchWindow, AnOutputFailureGivesTheFileAndTheSystemsReason)
{
    open();
    win->PopupMenuMode().setListIndex(4);
    win->TextFieldDemodStart().setText("7110");
    win->TextFieldDemodEnd().setText("7113");
    select({"a.wav", "b.wav"});
    rec.failureText = "File name too long";
    win->PushButton1_Action();
    win->Timer3().fire();
    rec.finishWith(FileOutcome::OutputNotCreated);
    win->Timer1().fire();
    EXPECT_EQ(win->demodState, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(reports().size(), 1);
    const QString m = reports()[0];
    EXPECT_TRUE(m.contains("The run stopped: the output file could not be created ("
                           + out.filePath("7110.0 USB 14-Nov-2023 22.13.20.wav.tmp") + ": File name too long)."))
        << m.toStdString();
    EXPECT_FALSE(m.contains("output folder")) << m.toStdString();
}

// Every entry typed into the list is saved and loaded back as it was. When
// the run comes to it, each cell gives its leading decimal number, 0 when it
// begins with none, as the main window's fields do; only a value that is not
// finite or lies beyond +-1e9 kHz, or a range outside the recording's band,
// skips the job, named at the end. A high-to-low entry runs, and a mode that
// is none of the eight keeps the mode of the job before.
TEST_F(BatchWindow, EntriesLoadBackAsSavedAndEachCellGivesItsLeadingNumber)
{
    struct Case {
        const char *low, *high, *mode, *pbt;
        const char* output;    // the WAV it writes, or nullptr: skipped ...
        const char* because;   // ... for this reason
        int64_t modeIndex = 0; // the mode it runs with
        double lowKHz = 0, highKHz = 0, pbtKHz = 0; // the numbers read from the cells
    };
    const char* const day = " 14-Nov-2023 22.13.20.wav";
    const Case cases[] = {
        {"7110", "7113", "USB", "0", "7110.0 USB", nullptr, 4, 7110, 7113, 0},
        {"7113", "7110", "LSB", "0", "7110.0 LSB", nullptr, 5, 7113, 7110, 0}, // high to low
        {"7111", "7112", "FM", "0", "7112.0 LSB", nullptr, 5, 7111, 7112, 0},  // no such mode: LSB as before
        {"7112", "7110", "CWU", "0", "0.0 ", nullptr, 6, 7112, 7110, 0},       // high to low, CW
        {"abc", "7113", "AM", "0", "3556.5 AM", nullptr, 0, 0, 7113, 0},
        {"", "7117", "AM", "0", "3558.5 AM", nullptr, 0, 0, 7117, 0},
        {"7,110", "7113", "USB", "0", "7.0 USB", nullptr, 4, 7, 7113, 0},
        {"7111 kHz", "7113 kHz", "USB", " 0.5 kHz", "7111.0 USB", nullptr, 4, 7111, 7113, 0.5},
        {"7105abc", "7113", "USB", "0", "7105.0 USB", nullptr, 4, 7105, 7113, 0},
        {"NaN", "7114", "USB", "0", "0.0 USB", nullptr, 4, 0, 7114, 0},
        {"7110", "inf", "LSB", "0", "0.0 LSB", nullptr, 5, 7110, 0, 0},
        {"7112", "7113", "USB", "nan", "7112.0 USB", nullptr, 4, 7112, 7113, 0},
        {"7110", "7113", "AM", "", "7111.5 AM", nullptr, 0, 7110, 7113, 0},
        {"1e400", "7113", "AM", "0", nullptr, "the Low kHz \"1e400\" is too large to be a frequency"},
        {"7110", "-1e400 kHz", "AM", "0", nullptr, "the High kHz \"-1e400 kHz\" is too large to be a frequency"},
        {"-1e12", "1e12", "AM", "0", nullptr, "the Low kHz \"-1e12\" is outside -1000000000 to 1000000000 kHz"},
        {"7110", "7113", "AM", "1e10x", nullptr, "the PBT kHz \"1e10x\" is outside -1000000000 to 1000000000 kHz"},
        {"9002", "9000", "AM", "0", nullptr, "the range 9002 to 9000 kHz lies outside the recording's band"},
        {"abc", "", "AM", "0", nullptr, "the range 0 to 0 kHz is empty"},
    };
    open();
    for (const Case& c : cases)
        addEntry(c.low, c.high, c.mode, c.pbt);
    const QString path = out.filePath("entries.txt");
    dialogs.saveFileReplies.push_back(path);
    EXPECT_TRUE(win->_FileSaveDemodMultipleFilesSetup_Action());
    win->PushButton4_Action();
    dialogs.openFileReplies.push_back(path);
    EXPECT_TRUE(win->_FileLoadDemodMultipleFilesSetup_Action());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "no line was left out";
    fs::remove(path.toStdString());
    XListBox& list = win->Listbox2();
    ASSERT_EQ(list.listCount(), int64_t(std::size(cases)));
    for (int64_t r = 0; r < list.listCount(); ++r) {
        const Case& c = cases[r];
        EXPECT_EQ(QStringList({list.cell(r, 0), list.cell(r, 1), list.cell(r, 2), list.cell(r, 3)}),
                  (QStringList{c.low, c.high, c.mode, c.pbt}))
            << r;
    }

    std::vector<const Case*> run;
    for (const Case& c : cases)
        if (c.output)
            run.push_back(&c);
    select({"a.wav"});
    win->PushButton2_Action();
    runJobs(run.size());
    EXPECT_EQ(win->demodState, 0);
    std::vector<std::string> written, made;
    for (const Case* c : run)
        written.push_back(std::string(c->output) + day);
    for (const auto& e : fs::directory_iterator(outDir()))
        made.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, written) << "each job that ran wrote its WAV, and only those";
    ASSERT_EQ(rec.starts.size(), run.size());
    for (size_t i = 0; i < run.size(); ++i) {
        const Case& c = *run[i];
        // the edges go out as read, in the order typed: libsolkat orders them
        const dsp::DemodTuning t = dsp::demodTuningFor(c.modeIndex, c.lowKHz, c.highKHz, c.pbtKHz, 800);
        EXPECT_EQ(rec.starts[i].mode, t.mode) << c.low << " " << c.high;
        EXPECT_DOUBLE_EQ(rec.starts[i].lowKHz, t.lowKHz) << c.low;
        EXPECT_DOUBLE_EQ(rec.starts[i].highKHz, t.highKHz) << c.high;
        EXPECT_DOUBLE_EQ(rec.starts[i].pbtKHz, t.pbtKHz) << c.pbt;
    }

    QCoreApplication::processEvents();
    ASSERT_EQ(reports().size(), 1);
    const QString m = reports()[0];
    const QString counts = QStringLiteral("The run ended: %1 files written, %2 skipped.")
                               .arg(run.size())
                               .arg(std::size(cases) - run.size());
    EXPECT_TRUE(m.startsWith(counts)) << m.toStdString();
    for (const Case& c : cases) {
        if (c.because) {
            EXPECT_TRUE(m.contains(QStringLiteral("a.wav was skipped: ") + c.because)) << c.because;
        }
    }
}

// A long run over the files of an earlier one: the report gives its counts
// first and its failure and skipped job before the routine lines, a few of
// them in the box's text and every one in its details.
TEST_F(BatchWindow, ALongRunsReportGivesCountsFirstAndEveryLineInItsDetails)
{
    constexpr int kEntries = 60;
    open();
    for (int i = 0; i < kEntries; ++i) {
        const std::string low = std::to_string(7040 + 2 * i);
        addEntry(low.c_str(), std::to_string(7041 + 2 * i).c_str(), "USB", "0");
        std::ofstream(outDir() / (low + ".0 USB 14-Nov-2023 22.13.20.wav")) << "earlier";
        std::ofstream(outDir() / (low + ".0 USB 14-Nov-2023 22.23.20.wav")) << "earlier";
    }
    addEntry("9000", "9002", "USB", "0"); // outside the recordings' band
    select({"a.wav", "b.wav"});
    win->PushButton2_Action();
    for (int tick = 0; tick < 1000 && win->demodState != 0; ++tick) {
        win->Timer3().fire();
        if (win->jobRunning()) {
            rec.finishWith(rec.starts.size() == 5 ? FileOutcome::RecordingUnreadable : FileOutcome::Complete);
            win->Timer1().fire();
        }
    }
    ASSERT_EQ(win->demodState, 0);
    ASSERT_EQ(rec.starts.size(), size_t(2 * kEntries));
    EXPECT_FALSE(win->Label2().text().contains(".tmp")) << win->Label2().text().toStdString();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.alerts.size(), 1);
    const Dialogs::Alert& a = dialogs.alerts[0];
    EXPECT_EQ(a.message, "The run ended: 119 files written, 1 failed, 2 skipped, 120 replaced a file of an earlier run.");
    EXPECT_EQ(a.icon, Dialogs::Icon::Caution);
    const QStringList shown = a.explanation.split(u'\n');
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[0].startsWith("a.wav failed: the recording could not be read")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith("a.wav was skipped: the range 9000 to 9002 kHz")) << shown[1].toStdString();
    EXPECT_TRUE(shown[2].startsWith("b.wav was skipped: the range 9000 to 9002 kHz")) << shown[2].toStdString();
    EXPECT_EQ(shown[3], QStringLiteral("\u2026 and 120 more under Show Details."));
    const QStringList details = a.details.split(u'\n');
    ASSERT_EQ(details.size(), 123);
    // The box shortens a word over kShownWordLength characters (the output
    // path, as long as the temporary folder's) around an ellipsis; the
    // details hold the same line whole.
    const auto shownFormOf = [](const QString& line, const QString& whole) {
        const QStringList shownWords = line.split(u' ');
        const QStringList wholeWords = whole.split(u' ');
        if (shownWords.size() != wholeWords.size())
            return false;
        for (qsizetype i = 0; i < shownWords.size(); ++i) {
            const QString& s = shownWords[i];
            const QString& w = wholeWords[i];
            const qsizetype cut = s.indexOf(QChar(0x2026));
            const bool same = s == w;
            const bool shortened = cut >= 0 && w.size() > BatchReport::kShownWordLength &&
                                   s.size() == BatchReport::kShownWordLength && w.startsWith(s.left(cut)) &&
                                   w.endsWith(s.mid(cut + 1));
            if (!same && !shortened)
                return false;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(shownFormOf(shown[i], details[i])) << shown[i].toStdString() << "\n" << details[i].toStdString();
        EXPECT_FALSE(details[i].contains(QChar(0x2026))) << details[i].toStdString();
    }
    EXPECT_TRUE(details[0].contains(" (" + out.path() + "/")) << details[0].toStdString();
    for (int i = 3; i < 123; ++i)
        EXPECT_TRUE(details[i].endsWith("replaces a file of that name from an earlier run.")) << i;
    EXPECT_TRUE(details[3].startsWith(out.filePath("7040.0 USB 14-Nov-2023 22.13.20.wav"))) << details[3].toStdString();
}

// When a run has ended, the job line says how, with the counts, instead of
// naming the last job's ".tmp" that no longer exists.
TEST_F(BatchWindow, AfterARunTheJobLineSaysHowItEnded)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* line;
    };
    const Case cases[] = {
        {"finished", [this] { runJobs(2); }, "Finished: 2 files written."},
        {"aborted",
         [this] {
             win->Timer3().fire();
             rec.finishWith(FileOutcome::Complete);
             win->Timer1().fire();
             win->Timer3().fire();
             win->Timer3().fire();
             ASSERT_TRUE(win->jobRunning());
             win->PushButton3_Action();
         },
         "Aborted: 1 file written."},
        {"stopped",
         [this] {
             win->Timer3().fire();
             rec.finishWith(FileOutcome::NoSpace);
             win->Timer1().fire();
         },
         "Stopped: 0 files written, 1 failed."},
    };
    open();
    for (const Case& c : cases) {
        for (const auto& e : fs::directory_iterator(outDir()))
            fs::remove(e.path());
        rec.clear();
        rec.onFileStart = [](const FileOutputRecorder::Start& s) { std::ofstream(s.outPath) << "wav"; };
        select({"a.wav", "b.wav"});
        win->PushButton1_Action();
        c.run();
        EXPECT_EQ(win->demodState, 0) << c.name;
        EXPECT_EQ(win->Label2().text(), c.line) << c.name;
    }
    win->PushButton3_Action();
    EXPECT_EQ(win->Label2().text(), cases[2].line) << "Abort with no run going on leaves the line";
}

TEST_F(BatchWindow, ATickInsideAStepStartsNothing)
{
    open();
    select({"a.wav", "b.wav"});
    win->PushButton1_Action();
    // a nested event loop (a dialog) inside the step would fire the timers
    rec.onFileStart = [this](const FileOutputRecorder::Start& s) {
        std::ofstream(s.outPath) << "wav";
        win->Timer3().fire();
        win->Timer1().fire();
    };
    win->Timer3().fire();
    EXPECT_EQ(rec.starts.size(), 1u);
    EXPECT_EQ(win->demodState, 2);
}

TEST_F(BatchWindow, TheRunWaitsWhileAnotherHolderHasTheFileOutput)
{
    open();
    select({"a.wav"});
    win->PushButton1_Action();
    int mainWindowDemod = 0;
    ASSERT_TRUE(dsp::FileOutputClaim::take(&mainWindowDemod, "Demod"));
    win->Timer3().fire();
    win->Timer3().fire();
    EXPECT_TRUE(rec.starts.empty());
    EXPECT_EQ(win->demodState, 1);
    dsp::FileOutputClaim::release(&mainWindowDemod);
    win->Timer3().fire();
    EXPECT_EQ(rec.starts.size(), 1u);
    EXPECT_TRUE(dsp::FileOutputClaim::heldBy(win.get()));
}

TEST_F(BatchWindow, TheStatusLineShowsProgressAndTheJobCount)
{
    open();
    select({"a.wav", "b.wav", "c.wav"});
    win->PushButton1_Action();
    win->Timer3().fire();
    rec.script = {{500000, 2000000, FileOutcome::Complete}};
    win->Timer1().fire();
    EXPECT_EQ(win->Label9().text().toStdString(), "75% 1.5 of 2.0 Mbytes \u2014 job 1 of 3");
    EXPECT_EQ(win->ProgressBar1().value64(), 75);
}

TEST_F(BatchWindow, ArgumentsFollowTheModeAndTheFields)
{
    struct Case {
        const char* name;
        int64_t mode;
        const char *start, *end, *pbt;
        int64_t sentMode;
    };
    const Case cases[] = {
        {"USB", 4, "7110", "7112", "1.5", 4},
        {"CWU", 6, "7110", "7112", "1.5", 4},
        {"CWL", 7, "7110", "7112", "1.5", 5},
        {"None", 8, "7110", "7112", "1.5", 8},
        {"blanks around the numbers", 0, " 7110", "7112 ", " -0.5 ", 0},
    };
    open();
    for (const Case& c : cases) {
        rec.clear();
        win->PopupMenuMode().setListIndex(c.mode);
        win->TextFieldDemodStart().setText(c.start);
        win->TextFieldDemodEnd().setText(c.end);
        win->TextFieldPBT().setText(c.pbt);
        select({"a.wav"});
        win->PushButton1_Action();
        runJobs(1);
        ASSERT_EQ(rec.starts.size(), 1u) << c.name;
        const dsp::DemodTuning t =
            dsp::demodTuningFor(c.mode, Val(QString(c.start)), Val(QString(c.end)), Val(QString(c.pbt)), 800);
        EXPECT_EQ(rec.starts[0].mode, c.sentMode) << c.name;
        EXPECT_DOUBLE_EQ(rec.starts[0].lowKHz, t.lowKHz) << c.name;
        EXPECT_DOUBLE_EQ(rec.starts[0].highKHz, t.highKHz) << c.name;
        EXPECT_DOUBLE_EQ(rec.starts[0].pbtKHz, t.pbtKHz) << c.name;
        // the AGC set goes out right before the job
        ASSERT_GE(rec.calls.size(), 2u);
        auto start = std::find(rec.calls.begin(), rec.calls.end(), "SetPlaybackFile");
        ASSERT_NE(start, rec.calls.end());
        EXPECT_NE(std::find(rec.calls.begin(), start, "SetAgcParameters"), start) << c.name;
    }
}

TEST_F(BatchWindow, EntryListMenuAddsDeletesAndSetsTheMode)
{
    open();
    XListBox& list = win->Listbox2();
    QMenu menu;
    QAction add("Add  Entry");
    add.setProperty("itemCode", 1);
    win->Listbox2_ContextualMenuAction(&add);
    win->Listbox2_ContextualMenuAction(&add);
    ASSERT_EQ(list.listCount(), 2);
    EXPECT_EQ(QStringList({list.cell(1, 0), list.cell(1, 1), list.cell(1, 2), list.cell(1, 3)}),
              (QStringList{"0", "0", "AM", "0"}));
    QAction cwl("CWL");
    cwl.setProperty("itemCode", 17);
    cwl.setData(1);
    win->Listbox2_ContextualMenuAction(&cwl);
    EXPECT_EQ(list.cell(1, 2), "CWL");
    QAction del("Delete  Entry");
    del.setProperty("itemCode", 2);
    del.setData(5);
    win->Listbox2_ContextualMenuAction(&del);
    EXPECT_EQ(list.listCount(), 2) << "a row outside the list is not deleted";
    del.setData(0);
    win->Listbox2_ContextualMenuAction(&del);
    EXPECT_EQ(list.listCount(), 1);
    EXPECT_EQ(list.cell(0, 2), "CWL");
    win->PushButton4_Action();
    EXPECT_EQ(list.listCount(), 0);
    EXPECT_TRUE(win->Listbox2_ConstructContextualMenu(list, menu, 5, 500));
    ASSERT_EQ(menu.actions().size(), 1) << "off the rows: add only";
    EXPECT_EQ(menu.actions()[0]->text(), "Add  Entry");
}

TEST_F(BatchWindow, SetupFileCommandsSaveAndLoadTheEntries)
{
    open();
    addEntry("7110", "7113", "USB", "0");
    addEntry("7109", "7112.5", "LSB", "0");
    // a NUL typed or pasted into a cell is saved as a blank, so the file still loads
    win->Listbox2().addRow(QStringList{"7100", QStringLiteral("71") + QChar(0) + QStringLiteral("05"), "AM", "0"});
    const QString path = out.filePath("list.txt");
    dialogs.saveFileReplies.push_back(path);
    EXPECT_TRUE(win->_FileSaveDemodMultipleFilesSetup_Action());
    win->PushButton4_Action();
    dialogs.openFileReplies.push_back(path);
    EXPECT_TRUE(win->_FileLoadDemodMultipleFilesSetup_Action());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'\n').toStdString();
    ASSERT_EQ(win->Listbox2().listCount(), 3);
    EXPECT_EQ(win->Listbox2().cell(1, 1), "7112.5");
    EXPECT_EQ(win->Listbox2().cell(2, 1), "71 05");
    win->Listbox2().removeRow(2);
    // a recording picked by mistake leaves the list as it was, with a message
    dialogs.openFileReplies.push_back(QString::fromStdString(recordings[0].string()));
    EXPECT_TRUE(win->_FileLoadDemodMultipleFilesSetup_Action());
    EXPECT_EQ(win->Listbox2().listCount(), 2);
    ASSERT_EQ(dialogs.messages().size(), 1);
    // cancelled dialogs change nothing
    dialogs.openFileReplies.push_back(std::nullopt);
    EXPECT_TRUE(win->_FileLoadDemodMultipleFilesSetup_Action());
    EXPECT_EQ(win->Listbox2().listCount(), 2);
}

TEST_F(BatchWindow, WheelStepsTheFrequencyFields)
{
    open();
    win->TextFieldDemodStart().setText("7100");
    win->TextFieldDemodEnd().setText("7103");
    EXPECT_FALSE(win->TextFieldDemodStart_MouseWheel(0, 0, 0, 1));
    EXPECT_EQ(win->TextFieldDemodStart().text(), "7101");
    EXPECT_EQ(win->TextFieldDemodEnd().text(), "7103");
    EXPECT_FALSE(win->TextFieldDemodEnd_MouseWheel(0, 0, 0, -2));
    EXPECT_EQ(win->TextFieldDemodEnd().text(), "7101");
    app->prefsInvertScrollWheelPolarity = true;
    win->TextFieldDemodStart_MouseWheel(0, 0, 0, 1);
    EXPECT_EQ(win->TextFieldDemodStart().text(), "7100");
    win->SliderAgcDecay().setValue64(100);
    win->SliderAgcDecay_MouseWheel(0, 0, 0, 3);
    EXPECT_EQ(win->SliderAgcDecay().value64(), 97);
    EXPECT_EQ(win->LabelAgcDecay().text(), "97 ms");
}

}
