// Playback from the main window, with libsolkat's entries recorded instead
// of called: the pre-play checks, what a start sends for every mode, file and
// chain, Play's states, the transport row, the end of a run, the sound output
// device and volume, and the readouts.
#include "app/app.h"
#include "chain/filechainclass.h"
#include "mainwindow/mainwindow.h"
#include "recording/recordingfileclass.h"
#include "support/fakedialogs.h"
#include "support/playbackcallrecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PlaybackWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kavlor-mainplayback-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        rec.devices = {{"Speakers", 0, 2}};
        w = std::make_unique<MainWindow>();
        w->build();
        rec.clear();
    }
    void TearDown() override
    {
        w.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A recording of `seconds` whose file holds them (sparse: its content is
    // not read here).
    std::shared_ptr<RecordingFileClass> recording(uint64_t seconds, const std::string& name = "rec.wav")
    {
        const fs::path p = dir / name;
        std::ofstream(p) << "x";
        fs::resize_file(p, 44 + seconds * 192000 * 4);
        auto r = std::make_shared<RecordingFileClass>();
        r->file = p;
        r->numberSeconds = seconds;
        r->bits_per_sample = 16;
        r->dataStartPositon = 44;
        r->CenterFreq = 7000000;
        r->samples_per_sec = 192000;
        return r;
    }
    void span(const char* start, const char* end, const char* low, const char* high, const char* pbt, int64_t mode)
    {
        w->TextFieldSecStart().setText(start);
        w->TextFieldSecEnd().setText(end);
        w->TextFieldDemodStart().setText(low);
        w->TextFieldDemodEnd().setText(high);
        w->TextFieldPBT().setText(pbt);
        w->PopupMenuMode().setListIndex(mode);
    }
    // `r` as a finished load leaves it: the current recording, its waterfall shown.
    void show(const std::shared_ptr<RecordingFileClass>& r)
    {
        w->currentRecordingFile = r;
    }
    // A user's click on Play: the button flips, then its action runs.
    void clickPlay()
    {
        w->BevelButtonPlay().setValue(!w->BevelButtonPlay().value());
        w->BevelButtonPlay_Action();
    }

    FakeDialogs dialogs;
    PlaybackCallRecorder rec;
    fs::path dir;
    std::unique_ptr<MainWindow> w;
};

struct CheckCase {
    const char* name;
    bool hasRecording;
    const char* start;
    const char* end;
    const char* message;  // nullptr: accepted
};

TEST_F(PlaybackWindow, PrePlayChecks)
{
    const CheckCase cases[] = {
        {"no recording", false, "0", "10", "Recording file not open"},
        {"negative start before truncation", true, "-0.5", "10", "Start time is negative"},
        {"end past the length", true, "0", "100.9", "End time is longer than recording"},
        {"end at the length", true, "0.9", "100", nullptr},
        {"start after end is accepted", true, "50", "20", nullptr},
        {"text reads as 0", true, "abc", "xyz", nullptr},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.hasRecording ? recording(100) : nullptr);
        span(c.start, c.end, "7000", "7003", "0", 4);
        const qsizetype before = dialogs.messages().size();
        EXPECT_EQ(w->SanityTestBeforePlayback(), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(dialogs.messages().size(), before + 1);
            EXPECT_EQ(dialogs.messages().last(), c.message);
        } else {
            EXPECT_EQ(dialogs.messages().size(), before);
        }
    }
}

struct ModeCase {
    int64_t modeIndex;
    int64_t mode;
    double low, high, pbt;
};

// Low 10.0, high 10.5, PBT field 0.2, the CW tone 800 Hz (no App: a tone of 0 counts as 800).
TEST_F(PlaybackWindow, TwelveArgumentsForEveryModeWithTheAgcSentFirst)
{
    const ModeCase cases[] = {
        {0, 0, 10.0, 10.5, 0.2},   {1, 1, 10.0, 10.5, 0.2},  {2, 2, 10.0, 10.5, 0.2},
        {3, 3, 10.0, 10.5, 0.2},   {4, 4, 10.0, 10.5, 0.2},  {5, 5, 10.0, 10.5, 0.2},
        {6, 4, 9.45, 9.95, 0.55}, {7, 5, 10.55, 11.05, -0.55}, {8, 8, 10.0, 10.5, 0.2},
    };
    w->SliderAgcSlope().setValue64(45);
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.modeIndex);
        auto r = recording(300);
        r->sampleEncoding = c.modeIndex == 3 ? RecordingFileClass::SampleEncoding::IeeeFloat
                                             : RecordingFileClass::SampleEncoding::SignedInteger;
        show(r);
        span("0.9", "100.9", "10.0", "10.5", "0.2", c.modeIndex);
        rec.clear();
        w->BevelButtonPlay().setValue(true);
        w->StartPlayback();
        ASSERT_EQ(rec.starts.size(), 1u);
        const PlaybackCallRecorder::Start& s = rec.starts[0];
        EXPECT_FALSE(s.chain);
        EXPECT_EQ(s.inPath, r->file->native());
        EXPECT_EQ(s.outPath, "");
        EXPECT_EQ(s.bitsPerSample, 16);
        EXPECT_EQ(s.dataStart, 44);
        EXPECT_EQ(s.startSecond, 0);
        EXPECT_EQ(s.endSecond, 100);
        EXPECT_NEAR(s.lowKHz, c.low, 1e-9);
        EXPECT_NEAR(s.highKHz, c.high, 1e-9);
        EXPECT_NEAR(s.pbtKHz, c.pbt, 1e-9);
        EXPECT_EQ(s.centreHz, 7000000.0);
        EXPECT_EQ(s.sampleRate, 192000.0);
        EXPECT_EQ(s.mode, c.mode);
        const std::vector<std::string> order{"SetAgcParameters", "SetSampleEncoding " + std::to_string(c.modeIndex == 3 ? 1 : 0),
                                             "SetPlaybackFile"};
        EXPECT_EQ(rec.calls, order);
        ASSERT_EQ(rec.agc.size(), 1u);
        EXPECT_EQ(rec.agc[0].slopeDb, 4);
        EXPECT_TRUE(w->BevelButtonPause().isEnabled());
        EXPECT_TRUE(w->BevelButtonPlay().value());
    }
}

TEST_F(PlaybackWindow, SlopeGoesOutInWholeDb)
{
    show(recording(300));
    span("0", "10", "7000", "7003", "0", 4);
    for (const auto& [slider, sent] : {std::pair<int64_t, int64_t>{45, 4}, {49, 4}, {50, 5}}) {
        w->SliderAgcSlope().setValue64(slider);
        rec.clear();
        w->StartPlayback();
        ASSERT_EQ(rec.agc.size(), 1u);
        EXPECT_EQ(rec.agc[0].slopeDb, sent) << slider;
    }
}

TEST_F(PlaybackWindow, AChainSendsItsBlockAndTheMastersFields)
{
    auto r = recording(250);
    r->file.reset();
    r->chain = std::make_shared<FileChainClass>();
    r->chain->mb = std::make_shared<FileChainClass::Block>(1000000, 0);
    r->sampleEncoding = RecordingFileClass::SampleEncoding::IeeeFloat;
    show(r);
    span("3", "1000", "7000", "7003", "0", 4);
    w->BevelButtonPlay().setValue(true);
    w->StartPlayback();
    ASSERT_EQ(rec.starts.size(), 1u);
    EXPECT_TRUE(rec.starts[0].chain);
    EXPECT_EQ(rec.starts[0].block, r->chain->mb->data());
    EXPECT_EQ(rec.starts[0].endSecond, 250) << "limited to the chain's length";
    EXPECT_EQ(rec.starts[0].startSecond, 3);
    EXPECT_EQ(rec.encodings, std::vector<int64_t>{1});
}

struct NothingCase {
    const char* name;
    bool chainWithoutBlock;
    bool fileGone;
};

// A start with nothing to send puts Play up, so the next tick does not
// restart the output (Loop down) or move on to the next file.
TEST_F(PlaybackWindow, AStartThatSendsNothingPutsPlayUp)
{
    const NothingCase cases[] = {{"chain without block", true, false}, {"file gone", false, true}};
    for (const NothingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = recording(100);
        if (c.chainWithoutBlock)
            r->chain = std::make_shared<FileChainClass>();
        if (c.fileGone)
            fs::remove(*r->file);
        show(r);
        span("0", "10", "7000", "7003", "0", 4);
        w->BevelButtonLoop().setValue(true);
        rec.clear();
        clickPlay();
        EXPECT_TRUE(rec.starts.empty());
        EXPECT_TRUE(rec.agc.empty());
        EXPECT_FALSE(w->BevelButtonPlay().value());
        w->CheckIfDonePlaying();
        EXPECT_TRUE(rec.callsOf("StartSoundOutput").size() == 1u) << "only the click's own";
    }
}

TEST_F(PlaybackWindow, PlayStartsOnTheChosenOutputAndRaisingItStops)
{
    show(recording(100));
    span("0", "10", "7000", "7003", "0", 4);
    w->OutputVolumeSlider().setValue64(500);
    rec.clear();
    clickPlay();
    ASSERT_GE(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[0], "StopSoundOutput");
    EXPECT_EQ(rec.calls[1], "StartSoundOutput 0 0.5");
    EXPECT_EQ(rec.starts.size(), 1u);
    EXPECT_TRUE(w->BevelButtonPlay().value());

    w->BevelButtonPause().setValue(true);
    rec.clear();
    clickPlay();
    EXPECT_EQ(rec.calls, std::vector<std::string>{"StopPlaybackFile"}) << "no resume is sent";
    EXPECT_FALSE(w->BevelButtonPause().value());
}

struct RefusalCase {
    const char* name;
    bool lock;
    const char* end;  // past the length: the checks refuse
};

TEST_F(PlaybackWindow, ARefusedOrLockedClickPutsPlayBackAndStoppingIsNeverRefused)
{
    const RefusalCase cases[] = {{"locked", true, "10"}, {"checks refuse", false, "500"}};
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        show(recording(100));
        span("0", c.end, "7000", "7003", "0", 4);
        w->preventUiStuff = c.lock;
        w->BevelButtonPlay().setValue(false);
        rec.clear();
        clickPlay();
        EXPECT_FALSE(w->BevelButtonPlay().value());
        EXPECT_TRUE(rec.calls.empty());
        rec.playbackOk = 0;
        w->CheckIfDonePlaying();
        EXPECT_TRUE(rec.calls.empty()) << "the next tick neither plays nor loads";

        // raising Play stops, whatever the lock and the fields say
        w->BevelButtonPlay().setValue(true);
        clickPlay();
        EXPECT_EQ(rec.callsOf("StopPlaybackFile").size(), 1u);
        w->preventUiStuff = false;
    }
}

struct SeekCase {
    int64_t at, step, length, sent;
};

TEST_F(PlaybackWindow, SeeksStayWithinTheRecording)
{
    const SeekCase cases[] = {{5, -10, 300, 0}, {290, 60, 300, 300}, {100, 300, 300, 300},
                              {100, -300, 300, 0}, {100, 30, 300, 130}, {0, -60, 0, 0}};
    for (const SeekCase& c : cases) {
        show(recording(static_cast<uint64_t>(c.length)));
        rec.playbackSeconds = c.at;
        rec.clear();
        w->ChangePlaybackPositionBySeconds(c.step);
        EXPECT_EQ(rec.calls, std::vector<std::string>{"SetPlaybackTimeIntoFile " + std::to_string(c.sent)})
            << c.at << " " << c.step;
    }
}

TEST_F(PlaybackWindow, TransportButtonsSendTheirStepAndNothingUnderTheLock)
{
    using Handler = void (MainWindow::*)();
    const std::pair<Handler, int64_t> buttons[] = {
        {&MainWindow::BevelButtonMinus5m_Action, -300}, {&MainWindow::BevelButtonMinus60s_Action, -60},
        {&MainWindow::BevelButtonMinus30s_Action, -30}, {&MainWindow::BevelButtonMinus10s_Action, -10},
        {&MainWindow::BevelButtonPlus10s_Action, 10},   {&MainWindow::BevelButtonPlus30s_Action, 30},
        {&MainWindow::BevelButtonPlus60s_Action, 60},   {&MainWindow::BevelButtonPlus5m_Action, 300},
    };
    show(recording(10000));
    rec.playbackSeconds = 1000;
    for (const auto& [handler, step] : buttons) {
        rec.clear();
        (w.get()->*handler)();
        EXPECT_EQ(rec.calls, std::vector<std::string>{"SetPlaybackTimeIntoFile " + std::to_string(1000 + step)});
        w->preventUiStuff = true;
        rec.clear();
        (w.get()->*handler)();
        EXPECT_TRUE(rec.calls.empty());
        w->preventUiStuff = false;
    }
    for (const bool down : {true, false}) {
        rec.clear();
        w->BevelButtonPause().setValue(down);
        w->BevelButtonPause_Action();
        EXPECT_EQ(rec.calls, std::vector<std::string>{std::string("SetPlaybackPause ") + (down ? "1" : "0")});
    }
    w->preventUiStuff = true;
    rec.clear();
    w->BevelButtonPause_Action();
    EXPECT_TRUE(rec.calls.empty());
}

struct DoneCase {
    const char* name;
    bool play, loop, nextFile;
    int64_t ok;
    bool restarts, playAfter, asksLibrary;
    const char* unreadable = "";  // the file libsolkat could not read, which ended the run
};

TEST_F(PlaybackWindow, EndOfARun)
{
    // deep folders: longer than any fixed block the message could be read into
    std::string longPath = "/r";
    for (char c = 'a'; c < 'i'; ++c)
        longPath += "/" + std::string(200, c);
    longPath += "/night_3.wav";
    const DoneCase cases[] = {
        {"play up: libsolkat is not asked", false, true, true, 0, false, false, false},
        {"run going", true, false, false, 1, false, true, true},
        {"ended, loop: the span again", true, true, false, 0, true, true, true},
        {"ended, loop wins over next file", true, true, true, 0, true, true, true},
        {"ended: play up", true, false, false, 0, false, false, true},
        {"ended, next file", true, false, true, 0, false, false, true},
        {"unreadable file: play up and a message", true, false, false, 0, false, false, true, "/r/night_2.wav"},
        {"unreadable file stops a loop", true, true, false, 0, false, false, true, "/r/night_2.wav"},
        {"unreadable file stops a next-file sequence", true, false, true, 0, false, false, true, "/r/n\xc3\xa4.wav"},
        {"play up: a failure is not asked for", false, true, false, 0, false, false, false, "/r/night_2.wav"},
        {"unreadable file, a path of over 1,600 bytes: the whole path", true, false, false, 0, false, false, true,
         longPath.c_str()},
    };
    show(recording(100));
    span("0", "500", "7000", "7003", "0", 4);  // loop sends the length without the checks
    // Rows a next-file step would move to (folders: nothing loads).
    XListBox& list = w->ListboxFileList();
    list.removeAllRows();
    for (int64_t i = 0; i < 3; ++i) {
        list.addFolder(QString("folder %1").arg(i));
        auto tag = std::make_shared<ItemClass>();
        tag->f = dir;
        tag->isDirectory = true;
        list.setRowTag(i, ItemRef(tag));
    }
    for (const DoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        w->BevelButtonPlay().setValue(c.play);
        w->BevelButtonLoop().setValue(c.loop);
        w->CheckBoxPlayNextFile().setValue(c.nextFile);
        w->lastPlayedRowNum = c.nextFile && *c.unreadable ? 0 : -1;  // the next-file step does nothing here
        rec.playbackOk = c.ok;
        rec.readFailure = c.unreadable;
        rec.clear();
        const qsizetype shown = dialogs.messages().size();
        w->CheckIfDonePlaying();
        EXPECT_EQ(!rec.callsOf("GetPlaybackOK").empty(), c.asksLibrary);
        EXPECT_EQ(rec.starts.size(), c.restarts ? 1u : 0u);
        if (c.restarts) {
            EXPECT_EQ(rec.starts[0].endSecond, 100);
            EXPECT_EQ(rec.callsOf("StartSoundOutput").size(), 1u);
        }
        EXPECT_TRUE(rec.callsOf("StopPlaybackFile").empty());
        EXPECT_EQ(w->BevelButtonPlay().value(), c.playAfter);
        const bool reports = c.play && c.ok == 0 && *c.unreadable;
        ASSERT_EQ(dialogs.messages().size(), shown + (reports ? 1 : 0));
        if (reports) {
            EXPECT_EQ(dialogs.messages().back(), QStringLiteral("Playback stopped: the file \"") +
                                                 QString::fromUtf8(c.unreadable) +
                                                 QStringLiteral("\" could not be read: it was moved, deleted or cut "
                                                                "short, or its drive has gone."));
            EXPECT_EQ(w->lastPlayedRowNum, c.nextFile ? 0 : -1) << "no next file after a failure";
        }
        w->preventUiStuff = false;
    }
}

struct NextCase {
    const char* name;
    int64_t last;
    int64_t rows;
    int64_t lastAfter;
    bool locks;
};

TEST_F(PlaybackWindow, NextFileLoadsTheRowAfterTheLastLoaded)
{
    const NextCase cases[] = {
        {"negative row", -1, 3, -1, false},
        {"last row: no wrap", 2, 3, 2, false},
        {"empty list", 0, 0, 0, false},
        {"a folder row is selected and loads nothing", 0, 3, 1, true},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.name);
        XListBox& list = w->ListboxFileList();
        list.removeAllRows();
        for (int64_t i = 0; i < c.rows; ++i) {
            list.addFolder(QString("folder %1").arg(i));
            auto tag = std::make_shared<ItemClass>();
            tag->f = dir;
            tag->isDirectory = true;
            list.setRowTag(i, ItemRef(tag));
        }
        w->preventUiStuff = false;
        w->lastPlayedRowNum = c.last;
        auto before = w->currentRecordingFile;
        w->PlayNextFile();
        EXPECT_EQ(w->lastPlayedRowNum, c.lastAfter);
        EXPECT_EQ(w->preventUiStuff, c.locks);
        EXPECT_EQ(w->currentRecordingFile, before);
        if (c.locks)
            EXPECT_EQ(list.listIndex(), c.lastAfter);
    }
    w->preventUiStuff = false;
}

TEST_F(PlaybackWindow, VolumeGoesOutAsAFraction)
{
    for (const auto& [slider, sent] : {std::pair<int64_t, const char*>{0, "0"}, {500, "0.5"}, {1000, "1"}}) {
        w->OutputVolumeSlider().setValue64(slider == 0 ? 1 : 0);
        rec.clear();
        w->OutputVolumeSlider().setValue64(slider);
        EXPECT_EQ(rec.calls, std::vector<std::string>{std::string("setSoundOutputVolume ") + sent});
    }
}

struct SMeterCase {
    double level;
    const char* text;
    int64_t bar;
};

TEST_F(PlaybackWindow, SMeterTextAndBar)
{
    const SMeterCase cases[] = {{-999.0, "", 0},       {-73.46, "-73.5 dBm", 56}, {-130.0, "-130.0 dBm", 0},
                                {-1200.0, "-1200.0 dBm", 0}, {12.0, "12.0 dBm", 130}, {0.0, ".0 dBm", 130}};
    for (const SMeterCase& c : cases) {
        rec.smeterDb = c.level;
        w->UpdateSMeter();
        EXPECT_EQ(w->LabelSignalLevel().text(), c.text) << c.level;
        EXPECT_EQ(w->ProgressBarSignalMeter().value64(), c.bar) << c.level;
    }
}

TEST_F(PlaybackWindow, PlaybackClockFollowsTheRunWhilePlayIsDown)
{
    auto r = recording(300);
    r->dt1 = *PlatformDate::fromComponents(2024, 3, 5, 14, 5, 9);
    show(r);
    rec.playbackSeconds = 75;
    rec.carrierKHz = 7100.25;
    w->LabelPlaybackTime().setText("before");
    w->BevelButtonPlay().setValue(false);
    w->UpdatePlaybackTime();
    EXPECT_EQ(w->LabelPlaybackTime().text(), "before");
    EXPECT_EQ(w->currentPlaybackSeconds, 0);

    w->BevelButtonPlay().setValue(true);
    w->UpdatePlaybackTime();
    const PlatformDate at = *PlatformDate::fromComponents(2024, 3, 5, 14, 6, 24);
    EXPECT_EQ(w->LabelPlaybackTime().text(), at.shortDate() + " 14:06:24  7100.250 kHz  ");
    EXPECT_EQ(w->currentPlaybackSeconds, 75);

    r->dt1 = PlatformDate();  // no start date: no clock
    rec.playbackSeconds = 80;
    w->UpdatePlaybackTime();
    EXPECT_EQ(w->currentPlaybackSeconds, 75);
}

TEST_F(PlaybackWindow, StatusLineWithAndWithoutALevel)
{
    const PlatformDate d = *PlatformDate::fromComponents(2024, 1, 2, 7, 5, 3);
    w->UpdateStatusText(d, 7074.0, -87.34);
    EXPECT_EQ(w->LabelPlaybackTime().text(), d.shortDate() + " 07:05:03  7074.000 kHz  -87.3 dBm");
    w->UpdateStatusText(d, 7074.0, -999.0);
    EXPECT_EQ(w->LabelPlaybackTime().text(), d.shortDate() + " 07:05:03  7074.000 kHz  ");
}

TEST_F(PlaybackWindow, LogTextIsDrained)
{
    rec.syslog = "line one\nline two\n";
    w->ClearSyslogText();
    w->ClearSyslogText();
    EXPECT_EQ(rec.callsOf("get_syslog_text"), std::vector<std::string>{"get_syslog_text 18"});
}

// ---- sound devices: the window lists them when it opens ----

struct DeviceCase {
    const char* name;
    std::vector<PlaybackCallRecorder::Device> devices;
    QString saved;
    QStringList rows;
    int64_t selected;
    QString savedAfter;
};

TEST(PlaybackDevices, ListSelectionAndTheSavedName)
{
    const DeviceCase cases[] = {
        {"A out, B in, C both", {{"A", 0, 2}, {"B", 1, 0}, {"C", 2, 2}}, "C", {"A", "C"}, 1, "C"},
        {"two rows with the saved name: the later", {{"X", 0, 2}, {"X", 0, 2}}, "X", {"X", "X"}, 1, "X"},
        {"saved name absent: row 0", {{"A", 0, 2}, {"C", 0, 2}}, "Gone", {"A", "C"}, 0, "A"},
        {"no device keeps the saved name", {}, "Headset", {}, -1, "Headset"},
        {"inputs only keep the saved name", {{"Mic", 2, 0}}, "Headset", {}, -1, "Headset"},
    };
    App app;
    app.startUp();  // App::instance() from here on
    FakeDialogs dialogs;
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackCallRecorder rec;
        rec.devices = c.devices;
        app.prefsOutputDevice = c.saved;
        MainWindow w;
        w.build();
        QStringList rows;
        for (int64_t r = 0; r < w.SoundOutputPopupMenu().listCount(); ++r)
            rows << w.SoundOutputPopupMenu().rowText(r);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(w.SoundOutputPopupMenu().listIndex(), c.selected);
        EXPECT_EQ(app.prefsOutputDevice, c.savedAfter);
        ASSERT_EQ(w.soundDevices.size(), c.devices.size());
        for (size_t i = 0; i < c.devices.size(); ++i) {
            EXPECT_EQ(w.soundDevices[i].numInputChannels, c.devices[i].inputs);
            EXPECT_EQ(w.soundDevices[i].numOutputChannels, c.devices[i].outputs);
            EXPECT_EQ(w.soundDevices[i].id, static_cast<int64_t>(i) + 100);
            EXPECT_EQ(w.soundDevices[i].variableGain, 1);
        }
        rec.clear();
        w.SetSoundOutputDevice();
        std::vector<std::string> expected{"StopSoundOutput"};
        if (c.selected >= 0)
            expected.push_back("StartSoundOutput " + std::to_string(c.selected) + " 0");
        EXPECT_EQ(rec.calls, expected);
        EXPECT_EQ(app.prefsOutputDevice, c.savedAfter);
    }
}

TEST(PlaybackDevices, PositionsOfInputAndOutputDevices)
{
    FakeDialogs dialogs;
    PlaybackCallRecorder rec;
    rec.devices = {{"A", 0, 2}, {"B", 1, 0}, {"C", 2, 2}};
    MainWindow w;
    w.build();
    EXPECT_EQ(w.soundInputDeviceIDs, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(w.soundOutputDeviceIDs, (std::vector<int64_t>{0, 2}));
    rec.clear();
    w.SoundOutputPopupMenu().setListIndex(1);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"StopSoundOutput", "StartSoundOutput 1 0"}));
}

}  // namespace
