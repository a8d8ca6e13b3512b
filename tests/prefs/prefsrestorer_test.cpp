#include <gtest/gtest.h>

#include "fakeprefswindow.h"
#include "prefs/prefsrestorer.h"
#include "prefstestdata.h"

using namespace prefstest;

TEST(PrefsRestorer, FirstStartDefaultsInOrder)
{
    FakePrefsWindow w;
    PrefsRestorer::restoreWindow(PrefsData::firstStartDefaults(), w);
    const std::vector<std::string> expected = {
        "OutputVolumeSlider=500",
        "TextFieldMinDb=\"-130\"",
        "SliderDbMin=-130",
        "TextFieldMaxDb=\"20\"",
        "SliderDbMax=20",
        "PopupMenuMode=0",
        "TextFieldPBT=\"0\"",
        "PopupMenuFftLength=3",
        "colorMode=1",
        "CheckBoxPlayNextFile=off",
        "CheckBoxAgc=on",
        "CheckboxAgcHang=off",
        "SliderAgcDecay=100",
        "SliderAgcManual=20",
        "SliderAgcSlope=50",
        "SliderAgcThreshold=-100",
        "PopupMenuNearestkHz=0",
        "TextFieldDefaultBandwidth=\"3\"",
        "TextFieldDefaultSeconds=\"20\"",
    };
    EXPECT_EQ(w.log, expected);
    EXPECT_EQ(w.initCalls, 0);
}

TEST(PrefsRestorer, FoldersAreSetOnlyWhenThereAreSome)
{
    PrefsData d = knownState();
    d.openDirectories = {FolderRef("/ok/a"), std::nullopt};
    FakePrefsWindow w;
    w.demod = FolderRef("/previous");
    PrefsRestorer::restoreWindow(d, w);
    ASSERT_GE(w.log.size(), 3u);
    EXPECT_EQ(w.log[0], "baseDirectory=/ok/rec");
    EXPECT_EQ(w.log[1], "directoriesToOpen+=/ok/a");
    EXPECT_EQ(w.log[2], "directoriesToOpen+=none");
    EXPECT_EQ(w.demod, FolderRef("/ok/out"));

    d.baseDirectory = std::nullopt;
    d.demodDirectory = std::nullopt;
    FakePrefsWindow kept;
    kept.demod = FolderRef("/previous");
    PrefsRestorer::restoreWindow(d, kept);
    EXPECT_EQ(kept.base, std::nullopt);
    EXPECT_EQ(kept.demod, FolderRef("/previous"));
}

TEST(PrefsRestorer, RestoredWindowCollectsBackToTheSameValues)
{
    PrefsData d = knownState();
    FakePrefsWindow w;
    PrefsRestorer::restoreWindow(d, w);
    w.open = w.toOpen;
    PrefsData back;
    PrefsRestorer::collectWindow(w, back);
    EXPECT_EQ(back.baseDirectory, d.baseDirectory);
    EXPECT_EQ(back.openDirectories, d.openDirectories);
    EXPECT_EQ(back.volumeSlider, d.volumeSlider);
    EXPECT_EQ(back.minDb, d.minDb);
    EXPECT_EQ(back.maxDb, d.maxDb);
    EXPECT_EQ(back.modeIndex, d.modeIndex);
    EXPECT_EQ(back.pbtKHz, d.pbtKHz);
    EXPECT_EQ(back.fftLengthIndex, d.fftLengthIndex);
    EXPECT_EQ(back.colorMode, d.colorMode);
    EXPECT_EQ(back.playNextFile, d.playNextFile);
    EXPECT_EQ(back.agcOn, d.agcOn);
    EXPECT_EQ(back.agcHang, d.agcHang);
    EXPECT_EQ(back.agcDecay, d.agcDecay);
    EXPECT_EQ(back.agcManual, d.agcManual);
    EXPECT_EQ(back.agcSlope, d.agcSlope);
    EXPECT_EQ(back.agcThreshold, d.agcThreshold);
    EXPECT_EQ(back.demodDirectory, d.demodDirectory);
    EXPECT_EQ(back.nearestKHzIndex, d.nearestKHzIndex);
    EXPECT_EQ(back.defaultBandwidthKHz, d.defaultBandwidthKHz);
    EXPECT_EQ(back.defaultSeconds, d.defaultSeconds);
}

TEST(PrefsRestorer, TextsAndNumbers)
{
    struct Case {
        QString text;
        double number;
        int64_t seconds;
    };
    const Case cases[] = {
        {"20.9", 20.9, 20}, {"-2.5", -2.5, -2}, {"abc", 0, 0},      {"", 0, 0},
        {" 12kHz", 12, 12}, {"+7", 7, 7},       {"1e3", 1000, 1000}, {"9e99", 9e99, 2147483647},
        {"nan", 0, 0},
    };
    for (const Case& c : cases) {
        FakePrefsWindow w;
        w.texts["TextFieldPBT"] = c.text;
        w.texts["TextFieldDefaultSeconds"] = c.text;
        PrefsData d;
        PrefsRestorer::collectWindow(w, d);
        EXPECT_EQ(d.pbtKHz, c.number) << c.text.toStdString();
        EXPECT_EQ(d.defaultSeconds, c.seconds) << c.text.toStdString();
    }
}

TEST(PrefsRestorer, DoubleTextReadsBackAsTheSameNumber)
{
    for (double v : {0.0, 3.0, 0.1, -0.25, 1.0 / 3.0, 12345.678, 1e-7, -0.0}) {
        FakePrefsWindow w;
        PrefsData d;
        d.pbtKHz = v;
        PrefsRestorer::restoreWindow(d, w);
        PrefsData back;
        PrefsRestorer::collectWindow(w, back);
        EXPECT_EQ(back.pbtKHz, v) << w.texts["TextFieldPBT"].toStdString();
    }
}

TEST(PrefsRestorer, DbLimitsAreTruncatedTowardZero)
{
    PrefsData d;
    d.minDb = -95.7;
    d.maxDb = 10.9;
    FakePrefsWindow w;
    PrefsRestorer::restoreWindow(d, w);
    EXPECT_EQ(w.texts["TextFieldMinDb"], "-95");
    EXPECT_EQ(w.numbers["SliderDbMin"], -95);
    EXPECT_EQ(w.texts["TextFieldMaxDb"], "10");
}
