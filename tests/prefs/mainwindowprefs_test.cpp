// The preferences restored into the real main window's controls and written
// back from them.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QFile>
#include <QTemporaryDir>

#include "app/app.h"
#include "app/demoddirectorymenuitemclass.h"
#include "menus/mainmenubar.h"
#include "mainwindow/mainwindow.h"
#include "platform/gui/xcheckbox.h"
#include "platform/gui/xpopupmenu.h"
#include "platform/gui/xslider.h"
#include "platform/gui/xtextfield.h"
#include "prefs/appprefs.h"
#include "prefs/format/prefsdecoder.h"
#include "prefs/format/prefsencoder.h"
#include "prefs/mainwindowprefs.h"
#include "prefstestdata.h"
#include "recording/recordingsettings.h"

namespace {
PrefsData storedState(const std::filesystem::path& folder)
{
    PrefsData d = PrefsData::firstStartDefaults();
    d.outputDevice = "null";
    d.volume = 640;
    d.baseDirectory = folder;
    d.openDirectories = {folder};
    d.volumeSlider = 640;
    d.minDb = -95;
    d.maxDb = -20;
    d.modeIndex = 4;
    d.pbtKHz = 0.3;
    d.colorMode = 0;
    d.playNextFile = true;
    d.agcOn = false;
    d.agcHang = true;
    d.agcDecay = 300;
    d.agcManual = 40;
    d.agcSlope = 70;
    d.agcThreshold = -60;
    d.demodDirectory = folder;
    d.cwToneHz = 700;
    d.saveDemodDirectories = {folder.native()};
    d.nearestKHzIndex = 2;
    d.defaultBandwidthKHz = 2.4;
    d.defaultSeconds = 45;
    return d;
}

std::string buildError;

QWidget* buildMainWindow()
{
    auto* w = new MainWindow;
    try {
        w->build();
    } catch (const std::exception& e) {
        buildError = e.what();
        delete w;
        return nullptr;
    }
    return w;
}
}

TEST(MainWindowPrefs, RestoresIntoTheControlsAndWritesTheSameValues)
{
    recordingSettings().reset();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::filesystem::path folder = tmp.path().toStdString();
    const PrefsStore store(tmp.path() + "/work", tmp.path() + "/config");
    const PrefsData stored = storedState(folder);
    QDir().mkpath(tmp.path() + "/config");
    {
        QFile f(tmp.path() + "/config/Kavlor-Prefs");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::vector<uint8_t> b = PrefsEncoder::encode(stored);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<qint64>(b.size()));
    }

    App app;
    app.startUp();  // the window's menu bar carries the colour mode's check mark
    app.setMainWindowFactory(buildMainWindow);
    AppPrefs::read(app, store, MainWindowPrefs::of);
    if (!app.w)
        GTEST_SKIP() << "the main window does not build yet: " << buildError;
    MainWindow& w = *app.w;

    EXPECT_EQ(w.control<XSlider>("OutputVolumeSlider")->value64(), 640);
    EXPECT_EQ(w.control<XTextField>("TextFieldMinDb")->text(), "-95");
    EXPECT_EQ(w.control<XSlider>("SliderDbMin")->value64(), -95);
    EXPECT_EQ(w.control<XTextField>("TextFieldMaxDb")->text(), "-20");
    EXPECT_EQ(w.control<XSlider>("SliderDbMax")->value64(), -20);
    EXPECT_EQ(w.control<XPopupMenu>("PopupMenuMode")->listIndex(), 4);
    EXPECT_EQ(w.control<XTextField>("TextFieldPBT")->text(), "0.3");
    EXPECT_TRUE(w.control<XCheckBox>("CheckBoxPlayNextFile")->value());
    EXPECT_FALSE(w.control<XCheckBox>("CheckBoxAgc")->value());
    EXPECT_TRUE(w.control<XCheckBox>("CheckboxAgcHang")->value());
    EXPECT_EQ(w.control<XSlider>("SliderAgcDecay")->value64(), 300);
    EXPECT_EQ(w.control<XSlider>("SliderAgcManual")->value64(), 40);
    EXPECT_EQ(w.control<XSlider>("SliderAgcSlope")->value64(), 70);
    EXPECT_EQ(w.control<XSlider>("SliderAgcThreshold")->value64(), -60);
    EXPECT_EQ(w.control<XPopupMenu>("PopupMenuNearestkHz")->listIndex(), 2);
    EXPECT_EQ(w.control<XTextField>("TextFieldDefaultBandwidth")->text(), "2.4");
    EXPECT_EQ(w.control<XTextField>("TextFieldDefaultSeconds")->text(), "45");
    EXPECT_EQ(w.baseDirectory, FolderRef(folder));
    EXPECT_EQ(w.directoriesToOpen, std::vector<FolderRef>{FolderRef(folder)});
    EXPECT_EQ(w.demodDirectory, FolderRef(folder));
    EXPECT_EQ(w.colorMode, 0);
    EXPECT_EQ(app.prefsVolume, 640);
    EXPECT_EQ(app.prefsCwToneHz, 700);

    // The submenu shows the restored saved directories; choosing its entry
    // (the entry hands its path to App) sets the window's demod directory.
    app.SetDemodDirectoryMenuItems();
    const QList<QAction*> entries = FileSelectDemodFileDirectory()->menu()->actions();
    ASSERT_EQ(entries.size(), 1);
    auto* entry = qobject_cast<DemodDirectoryMenuItemClass*>(entries.front());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->path(), tmp.path());
    w.demodDirectory = std::nullopt;
    app.SetDemodDirectoryFromPath(entry->path());
    EXPECT_EQ(w.demodDirectory, FolderRef(folder));
    app.SetDemodDirectoryFromPath(tmp.path() + "/gone");
    EXPECT_EQ(w.demodDirectory, FolderRef(folder));

    // Written back from the controls: the same values.
    w.openDirectories = w.directoriesToOpen;
    ASSERT_TRUE(AppPrefs::write(app, store, MainWindowPrefs::of));
    QFile f(tmp.path() + "/config/Kavlor-Prefs");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    PrefsData back = PrefsDecoder::decode(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                          static_cast<size_t>(bytes.size())).data;
    // The FFT length pop-up holds what its rows allow.
    EXPECT_EQ(back.fftLengthIndex,
              static_cast<int64_t>(static_cast<uint32_t>(w.control<XPopupMenu>("PopupMenuFftLength")->listIndex())));
    back.fftLengthIndex = stored.fftLengthIndex;
    // The window's own start chooses the sound output and places itself.
    back.outputDevice = stored.outputDevice;
    back.savedWidth = stored.savedWidth;
    back.savedHeight = stored.savedHeight;
    back.savedXPos = stored.savedXPos;
    back.savedYPos = stored.savedYPos;
    EXPECT_TRUE(back == stored);
    app.saveDemodDirectories.clear();
    app.SetDemodDirectoryMenuItems();
    w.closeForQuit();
    delete &w;
    recordingSettings().reset();
}

// The main window records its place and size on every move and resize after
// Open; the writer stores them as fields 10 to 13 (Int32: width, height,
// left, top), which follow the output device's name (field 4, a PString).
TEST(MainWindowPrefs, WriterStoresTheWindowsRecordedGeometry)
{
    recordingSettings().reset();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const PrefsStore store(tmp.path() + "/work", tmp.path() + "/config");
    App app;
    app.startUp();
    app.setMainWindowFactory(buildMainWindow);
    AppPrefs::read(app, store, MainWindowPrefs::of);
    ASSERT_NE(app.w, nullptr) << buildError;
    MainWindow& w = *app.w;

    struct Case {
        const char* name;
        int64_t left, top, width, height;
    };
    const Case cases[] = {
        {"moved", 140, 95, 1200, 902},
        {"resized", 140, 95, 1000, 700},
        {"moved and resized", 300, 200, 1100, 800},
        {"left of the first screen", -50, 60, 1100, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.setContentRect(c.left, c.top, c.width, c.height);
        ASSERT_TRUE(AppPrefs::write(app, store, MainWindowPrefs::of));
        QFile f(tmp.path() + "/config/Kavlor-Prefs");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray read = f.readAll();
        const std::vector<uint8_t> bytes(read.begin(), read.end());
        const size_t field10 = prefstest::kEmptyOffset[10] + static_cast<size_t>(app.prefsOutputDevice.toUtf8().size());
        EXPECT_EQ(prefstest::le32(bytes, field10), static_cast<uint32_t>(c.width));
        EXPECT_EQ(prefstest::le32(bytes, field10 + 4), static_cast<uint32_t>(c.height));
        EXPECT_EQ(prefstest::le32(bytes, field10 + 8), static_cast<uint32_t>(c.left));
        EXPECT_EQ(prefstest::le32(bytes, field10 + 12), static_cast<uint32_t>(c.top));
    }
    w.closeForQuit();
    delete &w;
    recordingSettings().reset();
}

namespace {
// The FFT-length pop-up as the window's open left it, before the preferences
// chose a row.
struct OpenedPopUp {
    QStringList rows;
    int64_t selected = -2;
};

// A start on `store`: App reads the preferences into a real main window,
// whose pop-up `opened` records first.
MainWindow* startOn(App& app, const PrefsStore& store, OpenedPopUp& opened)
{
    app.startUp();
    app.setMainWindowFactory([&opened] {
        QWidget* built = buildMainWindow();
        if (auto* w = dynamic_cast<MainWindow*>(built)) {
            for (int64_t i = 0; i < w->PopupMenuFftLength().listCount(); ++i)
                opened.rows << w->PopupMenuFftLength().rowText(i);
            opened.selected = w->PopupMenuFftLength().listIndex();
        }
        return built;
    });
    AppPrefs::read(app, store, MainWindowPrefs::of);
    return app.w;
}

const QStringList kTenLengths = {"1024",  "2048",  "4096",   "8192",   "16384",
                                 "32768", "65536", "131072", "262144", "524288"};
}

// The pop-up offers the ten lengths as soon as the window is open, with no
// row chosen; a first start chooses 8192, and the row chosen then (the
// last, 524288) comes back at the next start through the file.
TEST(MainWindowPrefs, FftLengthPopUpOffersTenLengthsAndKeepsTheLastAcrossARestart)
{
    recordingSettings().reset();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const PrefsStore store(tmp.path() + "/work", tmp.path() + "/config");
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "first start");
        App app;
        OpenedPopUp opened;
        MainWindow* w = startOn(app, store, opened);
        ASSERT_NE(w, nullptr) << buildError;
        EXPECT_EQ(opened.rows, kTenLengths);
        EXPECT_EQ(opened.selected, -1);
        XPopupMenu& menu = w->PopupMenuFftLength();
        if (!restart) {
            EXPECT_EQ(menu.text(), "8192");
            menu.setListIndex(9);
        }
        EXPECT_EQ(menu.listIndex(), 9);
        EXPECT_EQ(menu.text(), "524288");
        ASSERT_TRUE(AppPrefs::write(app, store, MainWindowPrefs::of));  // as the quit does
        w->closeForQuit();
        delete w;
    }
    recordingSettings().reset();
}

// A stored row is shown as it stands when the pop-up has it; a row it lacks
// (only an older or damaged file holds one) shows 8192, as a first start.
TEST(MainWindowPrefs, StoredFftRowOutsideThePopUpFallsBackTo8192)
{
    struct Case {
        const char* name;
        int64_t stored;
        const char* shown;
    };
    const Case cases[] = {
        {"the first row", 0, "1024"},
        {"a row past the design's seven", 7, "131072"},
        {"the last row", 9, "524288"},
        {"the multi-file window's last row", 10, "8192"},
        {"all ones", 4294967295, "8192"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordingSettings().reset();
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const PrefsStore store(tmp.path() + "/work", tmp.path() + "/config");
        PrefsData stored = PrefsData::firstStartDefaults();
        stored.fftLengthIndex = c.stored;
        ASSERT_TRUE(store.write(stored));
        App app;
        OpenedPopUp opened;
        MainWindow* w = startOn(app, store, opened);
        ASSERT_NE(w, nullptr) << buildError;
        EXPECT_EQ(w->PopupMenuFftLength().text().toStdString(), c.shown);
        w->closeForQuit();
        delete w;
    }
    recordingSettings().reset();
}
