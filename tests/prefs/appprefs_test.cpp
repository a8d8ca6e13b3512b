#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "app/app.h"
#include "fakeprefswindow.h"
#include "prefs/appprefs.h"
#include "prefs/format/prefsdecoder.h"
#include "prefs/format/prefsencoder.h"
#include "prefs/recordingprefs.h"
#include "recording/recordingsettings.h"

namespace {
// An App with a stand-in main window: the factory records what App held when
// the window was created, the fake window keeps the control values.
struct Fixture {
    QTemporaryDir tmp;
    PrefsStore store{tmp.path() + "/work", tmp.path() + "/config/kavlor"};
    std::shared_ptr<FakePrefsWindow> window = std::make_shared<FakePrefsWindow>();
    AppPrefs::WindowAccess access = [this](App&) { return window; };
    QString deviceAtCreation;
    int64_t widthAtCreation = -1;
    int windowsCreated = 0;
    std::unique_ptr<QWidget> widget;

    explicit Fixture(App& app)
    {
        QDir().mkpath(tmp.path() + "/work");
        app.setMainWindowFactory([this, &app] {
            ++windowsCreated;
            deviceAtCreation = app.prefsOutputDevice;
            widthAtCreation = app.savedWidth;
            window->log.push_back("created");
            widget = std::make_unique<QWidget>();
            return widget.get();
        });
    }
    QString prefsFile() const { return tmp.path() + "/config/kavlor/Kavlor-Prefs"; }
};

void setKnownApp(App& app)
{
    app.prefsInvertScrollWheelPolarity = true;
    app.prefsOutputDevice = QString::fromUtf8("Lautsprecher \xC3\xA9");
    app.prefsVolume = 640;
    app.prefsHideTooltips = true;
    app.noUpdateCheck = true;
    app.lastUpdateCheckVersion = 77;
    app.savedWidth = 1100;
    app.savedHeight = 800;
    app.savedXPos = 30;
    app.savedYPos = 60;
    app.prefsDataOffsetX = 3;
    app.prefsUpdateWhileLoading = true;
    app.prefsCwToneHz = 650;
    app.saveDemodDirectories = {"/data/out", "", "/data/r&d"};
    app.debugSavedWidth = 1;
    app.debugSavedHeight = 2;
    app.debugSavedXPos = 3;
    app.debugSavedYPos = 4;
    app.prefsFileStartTimeInList = true;
    app.multifileWaterfallSavedWidth = 900;
    app.multifileWaterfallSavedHeight = 400;
    app.multifileWaterfallSavedXPos = 5;
    app.multifileWaterfallSavedYPos = 6;
    app.multifileWaterfallFftLengthIndex = 2;
    app.multifileWaterfallMinDb = -100;
    app.multifileWaterfallMaxDb = -20;
    app.multifileWaterfallWidth = 4096;
    app.multifileWaterfallSecsPerLine = 60;
    RecordingSettings& rs = recordingSettings();
    rs.prefsFileType = 4;
    rs.prefsBandwidthPercent = 90.0;
    for (int i = 0; i < 101; ++i)
        rs.setDataOffset(i, i + 1);
}

void setKnownWindow(FakePrefsWindow& w, const QString& folder)
{
    w.base = FolderRef(folder.toStdString());
    w.open = {FolderRef(folder.toStdString()), FolderRef((folder + "/gone").toStdString())};
    w.demod = FolderRef(folder.toStdString());
    w.color = 0;
    w.numbers = {{"OutputVolumeSlider", 640}, {"PopupMenuMode", 4},        {"PopupMenuFftLength", 6},
                 {"CheckBoxPlayNextFile", 1}, {"CheckBoxAgc", 0},          {"CheckboxAgcHang", 1},
                 {"SliderAgcDecay", 300},     {"SliderAgcManual", 40},     {"SliderAgcSlope", 70},
                 {"SliderAgcThreshold", -60}, {"PopupMenuNearestkHz", -1}};
    w.texts = {{"TextFieldMinDb", "-120"}, {"TextFieldMaxDb", "-10"},  {"TextFieldPBT", "0.3"},
               {"TextFieldDefaultBandwidth", "2.4"}, {"TextFieldDefaultSeconds", "45.9"}};
}
}

class AppPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { recordingSettings().reset(); }
    void TearDown() override { recordingSettings().reset(); }
};

TEST_F(AppPrefsTest, FirstStartAppliesTheDefaultsAndLeavesAFileWritten)
{
    App app;
    Fixture f(app);
    AppPrefs::read(app, f.store, f.access);
    EXPECT_EQ(f.windowsCreated, 1);
    EXPECT_EQ(app.prefsVolume, 500);
    EXPECT_EQ(app.savedWidth, 0);
    EXPECT_EQ(app.prefsCwToneHz, 0);
    EXPECT_FALSE(app.prefsUpdateWhileLoading);
    EXPECT_EQ(app.multifileWaterfallFftLengthIndex, 3);
    EXPECT_EQ(app.multifileWaterfallMinDb, -120);
    EXPECT_EQ(app.multifileWaterfallMaxDb, -40);
    EXPECT_EQ(app.multifileWaterfallWidth, 1024);
    EXPECT_EQ(app.multifileWaterfallSecsPerLine, 15);
    EXPECT_EQ(app.prefsBandwidthPercent, 0);
    EXPECT_TRUE(app.saveDemodDirectories.isEmpty());
    EXPECT_EQ(f.window->texts["TextFieldMinDb"], "-130");
    EXPECT_EQ(f.window->texts["TextFieldMaxDb"], "20");
    EXPECT_EQ(f.window->numbers["PopupMenuFftLength"], 3);
    EXPECT_EQ(f.window->color, 1);
    EXPECT_EQ(f.window->numbers["CheckBoxAgc"], 1);
    EXPECT_EQ(f.window->log.front(), "created");
    EXPECT_EQ(f.window->log.back(), "init");
    EXPECT_EQ(f.window->initCalls, 1);

    ASSERT_TRUE(AppPrefs::write(app, f.store, f.access));
    ASSERT_TRUE(QFile::exists(f.prefsFile()));
    // The next start reads the file; the CW tone of 0 then reads as 800.
    App next;
    Fixture g(next);
    AppPrefs::read(next, f.store, g.access);
    EXPECT_EQ(next.prefsVolume, 500);
    EXPECT_EQ(next.prefsCwToneHz, 800);
    EXPECT_TRUE(next.prefsUpdateWhileLoading == false);
    EXPECT_EQ(g.window->texts["TextFieldMinDb"], "-130");
}

TEST_F(AppPrefsTest, RoundTripThroughTheFile)
{
    QTemporaryDir folders;
    App app;
    Fixture f(app);
    setKnownApp(app);
    setKnownWindow(*f.window, folders.path());
    ASSERT_TRUE(AppPrefs::write(app, f.store, f.access));
    recordingSettings().reset();

    App next;
    Fixture g(next);
    AppPrefs::read(next, f.store, g.access);
    // Read before the main window exists.
    EXPECT_EQ(g.deviceAtCreation, app.prefsOutputDevice);
    EXPECT_EQ(g.widthAtCreation, 1100);
    for (auto [got, want] : std::initializer_list<std::pair<int64_t, int64_t>>{
             {next.savedHeight, 800}, {next.savedXPos, 30}, {next.savedYPos, 60}, {next.lastUpdateCheckVersion, 77},
             {next.prefsDataOffsetX, 3}, {next.debugSavedYPos, 4}, {next.prefsFileType, 4},
             {next.multifileWaterfallSavedWidth, 900}, {next.multifileWaterfallSecsPerLine, 60},
             {next.multifileWaterfallWidth, 4096}, {recordingSettings().prefsFileType.load(), 4},
             {recordingSettings().dataOffset(99), 100}, {recordingSettings().dataOffset(100), 0},
             {next.prefsDataOffsets[0], 1}})
        EXPECT_EQ(got, want);
    EXPECT_TRUE(next.prefsInvertScrollWheelPolarity);
    EXPECT_EQ(next.prefsVolume, 640);
    EXPECT_EQ(next.prefsCwToneHz, 650);
    EXPECT_TRUE(next.prefsUpdateWhileLoading);
    EXPECT_EQ(next.saveDemodDirectories, app.saveDemodDirectories);
    EXPECT_EQ(next.prefsBandwidthPercent, 90);
    EXPECT_EQ(recordingSettings().prefsBandwidthPercent.load(), 90);

    FakePrefsWindow& w = *g.window;
    EXPECT_EQ(w.base, FolderRef(folders.path().toStdString()));
    EXPECT_EQ(w.toOpen, (std::vector<FolderRef>{FolderRef(folders.path().toStdString()), std::nullopt}));
    EXPECT_EQ(w.demod, FolderRef(folders.path().toStdString()));
    EXPECT_EQ(w.color, 0);
    EXPECT_EQ(w.texts["TextFieldMinDb"], "-120");
    EXPECT_EQ(w.texts["TextFieldPBT"], "0.3");
    EXPECT_EQ(w.texts["TextFieldDefaultBandwidth"], "2.4");
    EXPECT_EQ(w.texts["TextFieldDefaultSeconds"], "45");
    EXPECT_EQ(w.numbers["PopupMenuNearestkHz"], -1);
    EXPECT_EQ(w.numbers["SliderAgcThreshold"], -60);
    EXPECT_EQ(w.numbers["PopupMenuFftLength"], 6);
    EXPECT_EQ(w.initCalls, 1);
}

TEST_F(AppPrefsTest, NoMainWindowWritesNothing)
{
    App app;
    Fixture f(app);
    EXPECT_FALSE(AppPrefs::write(app, f.store, [](App&) { return std::shared_ptr<PrefsWindow>(); }));
    EXPECT_FALSE(QFile::exists(f.prefsFile()));
}

TEST_F(AppPrefsTest, GarbageFileStillCreatesTheWindow)
{
    App app;
    Fixture f(app);
    QDir().mkpath(f.tmp.path() + "/config/kavlor");
    QFile file(f.prefsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(5000, '\xFF'));
    file.close();
    AppPrefs::read(app, f.store, f.access);
    EXPECT_EQ(f.windowsCreated, 1);
    EXPECT_EQ(f.window->initCalls, 1);
}

// A negative offset and the full 32-bit range survive the file, in both places.
TEST_F(AppPrefsTest, SignedDataOffsetsRoundTripThroughTheFile)
{
    App app;
    Fixture f(app);
    RecordingPrefs p = RecordingPrefs::current();
    p.dataOffsets[kOffsetSdrpp] = -12;
    p.dataOffsets[kOffsetElad] = -2147483648LL;
    p.dataOffsets[kOffsetLinrad] = 2147483647;
    storeRecordingPrefs(app, p);
    ASSERT_TRUE(AppPrefs::write(app, f.store, f.access));
    recordingSettings().reset();

    App next;
    Fixture g(next);
    AppPrefs::read(next, f.store, g.access);
    for (auto [index, want] : {std::pair<int, int64_t>{kOffsetSdrpp, -12}, {kOffsetElad, -2147483648LL},
                               {kOffsetLinrad, 2147483647}, {kOffsetPerseus, 0}}) {
        EXPECT_EQ(recordingSettings().dataOffset(index), want) << index;
        EXPECT_EQ(next.prefsDataOffsets[static_cast<size_t>(index)], want) << index;
    }
}
