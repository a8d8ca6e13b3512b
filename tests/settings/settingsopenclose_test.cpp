// Open loads the settings into the controls, every close stores them back:
// each conversion as one row of a table, the refused values, a close with no
// edits, and what the rest of the program sees afterwards.
#include "settingsfixture.h"

#include "prefs/format/prefsdecoder.h"
#include "prefs/format/prefsencoder.h"
#include "prefs/recordingprefs.h"
#include "recording/recordingfileclass.h"
#include "testgen/formatwriter.h"

#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <optional>

namespace {

// Former values, in force when the window opens.
constexpr int64_t kFormerOffset = 500;  // SDR++, member 11
constexpr int64_t kFormerUtc = 2;
constexpr double kFormerTone = 800;
constexpr double kFormerPercent = 50;

enum class Field { Offset, Percent, Utc, Tone };

XTextField& fieldOf(WindowPreferences& w, Field f)
{
    switch (f) {
    case Field::Offset: return w.TextField1(kOffsetSdrpp);
    case Field::Percent: return w.TextFieldBandwidthPercent();
    case Field::Utc: return w.TextFieldUtcOffset();
    case Field::Tone: break;
    }
    return w.TextFieldCwToneHz();
}

double storedValue(const App& app, Field f)
{
    const RecordingSettings& rs = recordingSettings();
    switch (f) {
    case Field::Offset: return static_cast<double>(rs.dataOffset(kOffsetSdrpp));
    case Field::Percent: return rs.prefsBandwidthPercent.load();
    case Field::Utc: return static_cast<double>(rs.prefsUtcOffset.load());
    case Field::Tone: break;
    }
    return app.prefsCwToneHz;
}

class SettingsOpenClose : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        RecordingPrefs p = RecordingPrefs::current();
        p.dataOffsets[kOffsetSdrpp] = kFormerOffset;
        p.utcOffset = kFormerUtc;
        p.bandwidthPercent = kFormerPercent;
        storeRecordingPrefs(*app, p);
        app->prefsCwToneHz = kFormerTone;
    }
};

}  // namespace

TEST_F(SettingsOpenClose, OpenShowsEachSettingAsText)
{
    struct Case {
        const char* name;
        std::function<void(RecordingPrefs&, App&)> set;
        std::function<QString(WindowPreferences&)> shown;
        const char* expected;
    };
    const auto offset = [](int64_t i) { return [i](WindowPreferences& w) { return w.TextField1(i).text(); }; };
    const auto percent = [](WindowPreferences& w) { return w.TextFieldBandwidthPercent().text(); };
    const auto format = [](WindowPreferences& w) { return w.PopupMenuFileType().text(); };
    const Case cases[] = {
        {"offset 0", [](RecordingPrefs& p, App&) { p.dataOffsets[0] = 0; }, offset(0), "0"},
        {"offset -12", [](RecordingPrefs& p, App&) { p.dataOffsets[3] = -12; }, offset(3), "-12"},
        {"offset of SDRconnect", [](RecordingPrefs& p, App&) { p.dataOffsets[12] = 2147483647; }, offset(12),
         "2147483647"},
        {"bandwidth 0", [](RecordingPrefs& p, App&) { p.bandwidthPercent = 0; }, percent, ""},
        {"bandwidth -5", [](RecordingPrefs& p, App&) { p.bandwidthPercent = -5; }, percent, ""},
        {"bandwidth 12.5", [](RecordingPrefs& p, App&) { p.bandwidthPercent = 12.5; }, percent, "12.5"},
        {"bandwidth 100", [](RecordingPrefs& p, App&) { p.bandwidthPercent = 100; }, percent, "100"},
        {"bandwidth 0.001", [](RecordingPrefs& p, App&) { p.bandwidthPercent = 0.001; }, percent, "0.001"},
        {"utc -3", [](RecordingPrefs& p, App&) { p.utcOffset = -3; },
         [](WindowPreferences& w) { return w.TextFieldUtcOffset().text(); }, "-3"},
        {"tone 800", [](RecordingPrefs&, App& a) { a.prefsCwToneHz = 800; },
         [](WindowPreferences& w) { return w.TextFieldCwToneHz().text(); }, "800"},
        {"tone 612.25", [](RecordingPrefs&, App& a) { a.prefsCwToneHz = 612.25; },
         [](WindowPreferences& w) { return w.TextFieldCwToneHz().text(); }, "612.25"},
        {"format 0", [](RecordingPrefs& p, App&) { p.fileType = 0; }, format, "Auto"},
        {"format 12", [](RecordingPrefs& p, App&) { p.fileType = 12; }, format, "Linrad"},
        {"format 99", [](RecordingPrefs& p, App&) { p.fileType = 99; }, format, "Auto"},
        {"format -1", [](RecordingPrefs& p, App&) { p.fileType = -1; }, format, "Auto"},
        {"update while loading", [](RecordingPrefs&, App& a) { a.prefsUpdateWhileLoading = true; },
         [](WindowPreferences& w) { return w.CheckBoxUpdateWhileLoading().value() ? "on" : "off"; }, "on"},
        {"start time in list", [](RecordingPrefs&, App& a) { a.prefsFileStartTimeInList = true; },
         [](WindowPreferences& w) { return w.CheckBoxFileStartTimeInList().value() ? "on" : "off"; }, "on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrefs p = RecordingPrefs::current();
        c.set(p, *app);
        storeRecordingPrefs(*app, p);
        WindowPreferences* w = openSettings();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(c.shown(*w).toStdString(), c.expected);
        closeByUser(w);
        recordingSettings().reset();
        app->prefsUpdateWhileLoading = app->prefsFileStartTimeInList = false;
    }
}

// What a typed text stores; no stored value: refused, the former value stays.
// A refused value, and one stored otherwise than typed ("named"), brings the
// closing message.
TEST_F(SettingsOpenClose, CloseStoresEachTypedText)
{
    constexpr bool kNamed = true;
    struct Case {
        Field field;
        const char* typed;
        std::optional<double> stored;
        bool named = false;
    };
    const Case cases[] = {
        {Field::Offset, "0", 0},
        {Field::Offset, "-12", -12},
        {Field::Offset, "12.9", 12, kNamed},
        {Field::Offset, "-3.7", -3, kNamed},
        {Field::Offset, "12.0", 12},
        {Field::Offset, "", 0},
        {Field::Offset, "abc", 0, kNamed},
        {Field::Offset, " 12", 12},
        {Field::Offset, "+12 ", 12},
        {Field::Offset, "12,5", 12, kNamed},
        {Field::Offset, "nan", 0, kNamed},
        {Field::Offset, "1e400", 0, kNamed},
        {Field::Offset, "10000000", 10000000},
        {Field::Offset, "-2147483648", -2147483648.0},
        {Field::Offset, "2147483647.9", 2147483647, kNamed},
        {Field::Offset, "2147483648", std::nullopt},
        {Field::Offset, "99999999999", std::nullopt},
        {Field::Offset, "123456789012345678901234567890", std::nullopt},
        {Field::Offset, "-1e300", std::nullopt},
        {Field::Percent, "", 0},
        {Field::Percent, "0", 0},
        {Field::Percent, "-5", 0, kNamed},
        {Field::Percent, "12.5", 12.5},
        {Field::Percent, "37.5", 37.5},
        {Field::Percent, "100", 100},
        {Field::Percent, "150", 100, kNamed},
        {Field::Percent, "nan", 0, kNamed},
        {Field::Percent, "abc", 0, kNamed},
        {Field::Utc, "5.5", 5, kNamed},
        {Field::Utc, "-3.5", -3, kNamed},
        {Field::Utc, "1000", 1000},
        {Field::Utc, "-1000", -1000},
        {Field::Utc, "1001", std::nullopt},
        {Field::Utc, "2000", std::nullopt},
        {Field::Utc, "1e30", std::nullopt},
        {Field::Utc, "x", 0, kNamed},
        {Field::Tone, "-100", -100},
        {Field::Tone, "0", 0},
        {Field::Tone, "12000", 12000},
        {Field::Tone, "650.5", 650.5},
        {Field::Tone, "", 0},
        {Field::Tone, "abc", 0, kNamed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        const double former = storedValue(*app, c.field);
        WindowPreferences* w = openSettings();
        ASSERT_NE(w, nullptr);
        fieldOf(*w, c.field).setText(QString::fromUtf8(c.typed));
        const int messagesBefore = static_cast<int>(dialogs.messages().size());
        closeByUser(w);
        EXPECT_EQ(storedValue(*app, c.field), c.stored.value_or(former));
        const bool message = !c.stored || c.named;
        ASSERT_EQ(dialogs.messages().size(), messagesBefore + (message ? 1 : 0));
        if (c.named) {
            EXPECT_TRUE(dialogs.messages().back().contains(QStringLiteral("\"%1\" is stored as").arg(c.typed)))
                << dialogs.messages().back().toStdString();
        }
        // Back to the former values for the next row.
        SetUp();
    }
}

// The closing message names what was stored otherwise than typed, with the
// value kept and why, after the refused values.
TEST_F(SettingsOpenClose, ValuesNotTakenAsTypedAreNamedWithTheRefusedOnes)
{
    WindowPreferences* w = openSettings();
    ASSERT_NE(w, nullptr);
    w->TextFieldBandwidthPercent().setText("150");
    w->TextField1(kOffsetElad).setText("12.7");
    w->TextField1(kOffsetPerseus).setText("-5000000000");
    w->TextFieldUtcOffset().setText("2.5");
    w->TextFieldCwToneHz().setText("800Hz");
    closeByUser(w);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString text = dialogs.messages().front();
    for (const char* line : {
             "Data offset of Perseus: from -2147483648 to 2147483647 bytes",
             "These settings were not taken as typed:",
             "Bandwidth: \"150\" is stored as 100 (from 0 to 100 % of sample rate)",
             "Data offset of Elad: \"12.7\" is stored as 12 (whole numbers only)",
             "UTC Offset: \"2.5\" is stored as 2 (whole numbers only)",
             "CW Tone: \"800Hz\" is stored as 800 (not a readable number)",
         })
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    EXPECT_LT(text.indexOf("Perseus"), text.indexOf("not taken as typed"));
    EXPECT_EQ(recordingSettings().prefsBandwidthPercent.load(), 100);
    EXPECT_EQ(recordingSettings().dataOffset(kOffsetElad), 12);
    EXPECT_EQ(recordingSettings().prefsUtcOffset.load(), 2);
    EXPECT_EQ(app->prefsCwToneHz, 800);
}

TEST_F(SettingsOpenClose, FormatStoredIsTheChosenRow)
{
    for (int64_t row : {0, 4, 10, 12}) {
        WindowPreferences* w = openSettings();
        ASSERT_NE(w, nullptr);
        w->PopupMenuFileType().setListIndex(row);
        closeByUser(w);
        EXPECT_EQ(recordingSettings().prefsFileType.load(), row);
        EXPECT_EQ(app->prefsFileType, row);
    }
}

// A damaged file's format: the pop-up shows "Auto" and a close stores 0,
// which keeps automatic detection on.
TEST_F(SettingsOpenClose, AFormatOutsideTheRowsStoresAuto)
{
    recordingSettings().prefsFileType = 99;
    WindowPreferences* w = openSettings();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->PopupMenuFileType().listIndex(), 0);
    closeByUser(w);
    EXPECT_EQ(recordingSettings().prefsFileType.load(), 0);
    EXPECT_EQ(app->prefsFileType, 0);
}

TEST_F(SettingsOpenClose, ClosingWithoutEditsChangesNothing)
{
    RecordingPrefs before = RecordingPrefs::current();
    for (size_t i = 0; i < before.dataOffsets.size(); ++i)
        before.dataOffsets[i] = static_cast<int64_t>(i) * 37 - 1000;
    before.fileType = 7;
    before.bandwidthPercent = 12.5;
    before.utcOffset = -3;
    storeRecordingPrefs(*app, before);
    app->prefsCwToneHz = 612.25;
    app->prefsUpdateWhileLoading = true;
    app->prefsFileStartTimeInList = true;

    WindowPreferences* w = openSettings();
    ASSERT_NE(w, nullptr);
    closeByUser(w);
    const RecordingPrefs after = RecordingPrefs::current();
    EXPECT_EQ(after.dataOffsets, before.dataOffsets);  // 13 to 100 included
    EXPECT_EQ(after.fileType, 7);
    EXPECT_EQ(after.bandwidthPercent, 12.5);
    EXPECT_EQ(after.utcOffset, -3);
    EXPECT_EQ(app->prefsCwToneHz, 612.25);
    EXPECT_TRUE(app->prefsUpdateWhileLoading);
    EXPECT_TRUE(app->prefsFileStartTimeInList);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(SettingsOpenClose, CheckBoxesAreStoredAsShown)
{
    WindowPreferences* w = openSettings();
    ASSERT_NE(w, nullptr);
    w->CheckBoxUpdateWhileLoading().setValue(true);
    w->CheckBoxFileStartTimeInList().setValue(true);
    closeByUser(w);
    EXPECT_TRUE(app->prefsUpdateWhileLoading);
    EXPECT_TRUE(app->prefsFileStartTimeInList);
}

// One message at a user's close names every refused field with its range.
TEST_F(SettingsOpenClose, RefusedValuesAreNamedInOneMessage)
{
    WindowPreferences* w = openSettings();
    ASSERT_NE(w, nullptr);
    w->TextField1(kOffsetSdrpp).setText("99999999999");
    w->TextField1(kOffsetPerseus).setText("-5000000000");
    w->TextField1(kOffsetElad).setText("64");
    w->TextFieldUtcOffset().setText("2000");
    closeByUser(w);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString text = dialogs.messages().front();
    EXPECT_TRUE(text.contains("Data offset of SDR++: from -2147483648 to 2147483647 bytes")) << text.toStdString();
    EXPECT_TRUE(text.contains("Data offset of Perseus: from -2147483648 to 2147483647 bytes")) << text.toStdString();
    EXPECT_TRUE(text.contains("UTC Offset: from -1000 to 1000 hours")) << text.toStdString();
    EXPECT_FALSE(text.contains("Elad")) << text.toStdString();
    EXPECT_EQ(recordingSettings().dataOffset(kOffsetSdrpp), kFormerOffset);
    EXPECT_EQ(recordingSettings().dataOffset(kOffsetPerseus), 0);
    EXPECT_EQ(recordingSettings().dataOffset(kOffsetElad), 64);
    EXPECT_EQ(recordingSettings().prefsUtcOffset.load(), kFormerUtc);
}

// A quit with the window open stores its edits before the preferences are
// written, and shows no message even for refused values.
TEST_F(SettingsOpenClose, QuittingStoresTheEditsBeforeWritingAndShowsNoMessage)
{
    WindowPreferences* w = openSettings();
    ASSERT_NE(w, nullptr);
    w->TextField1(kOffsetSdrpp).setText("10000000");
    w->PopupMenuFileType().setListIndex(10);
    w->TextFieldCwToneHz().setText("700");
    w->TextFieldUtcOffset().setText("5000");
    app->requestQuit();
    flushDeletes();
    EXPECT_EQ(SingleWindow<WindowPreferences>::existing(), nullptr);
    ASSERT_EQ(app->writes, 1);
    EXPECT_EQ(app->written.dataOffsets[kOffsetSdrpp], 10000000);
    EXPECT_EQ(app->written.fileType, 10);
    EXPECT_EQ(app->written.cwToneHz, 700);
    EXPECT_EQ(recordingSettings().prefsUtcOffset.load(), kFormerUtc);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(SettingsOpenClose, AfterACloseTheRecordingLayerAndAppAgree)
{
    WindowPreferences* w = openSettings();
    ASSERT_NE(w, nullptr);
    for (int64_t i = 0; i < 13; ++i)
        w->TextField1(i).setText(QString::number(i * 100 - 600));
    w->PopupMenuFileType().setListIndex(6);
    w->TextFieldBandwidthPercent().setText("80");
    w->TextFieldUtcOffset().setText("-7");
    closeByUser(w);
    const RecordingSettings& rs = recordingSettings();
    for (int i = 0; i < RecordingSettings::kDataOffsetCount; ++i)
        EXPECT_EQ(app->prefsDataOffsets[size_t(i)], rs.dataOffset(i)) << i;
    EXPECT_EQ(rs.dataOffset(kOffsetSdrConnect), 600);
    EXPECT_EQ(app->prefsFileType, rs.prefsFileType.load());
    EXPECT_EQ(app->prefsFileType, 6);
    EXPECT_EQ(app->prefsBandwidthPercent, rs.prefsBandwidthPercent.load());
    EXPECT_EQ(app->prefsUtcOffset, rs.prefsUtcOffset.load());
    EXPECT_EQ(app->prefsUtcOffset, -7);
}

// The next recording opened is read with what the window stored; one opened
// while the window is still open, with the former values.
TEST_F(SettingsOpenClose, TheNextRecordingOpenedUsesTheStoredValues)
{
    QTemporaryDir folder;
    testgen::RecordingParams perseus;
    perseus.format = "perseus";
    perseus.seconds = 0.2;
    const testgen::GeneratedRecording p = testgen::writeRecording(perseus, folder.path().toStdString());
    testgen::RecordingParams plain = perseus;
    plain.format = "rfspace";
    const testgen::GeneratedRecording r = testgen::writeRecording(plain, folder.path().toStdString());
    const auto open = [](const std::filesystem::path& path) {
        RecordingFileClass rec;
        rec.silent = true;
        rec.OpenFile(path);
        return rec;
    };
    ASSERT_EQ(open(p.path).dataStartPositon, p.dataStart);
    const std::string autoFormat = open(r.path).formatName;

    WindowPreferences* w = openSettings();
    ASSERT_NE(w, nullptr);
    w->TextField1(kOffsetPerseus).setText("512");
    EXPECT_EQ(open(p.path).dataStartPositon, p.dataStart);  // still the former value
    closeByUser(w);
    EXPECT_EQ(open(p.path).dataStartPositon, p.dataStart + 512);

    w = openSettings();
    ASSERT_NE(w, nullptr);
    w->PopupMenuFileType().setListIndex(8);  // Studio1
    EXPECT_EQ(open(r.path).formatName, autoFormat);
    closeByUser(w);
    EXPECT_EQ(open(r.path).formatName, "Studio1");
    EXPECT_NE(autoFormat, "Studio1");
}

// What the window stored survives the preferences file.
TEST_F(SettingsOpenClose, AWriteAndReadOfTheFileKeepsTheEdits)
{
    WindowPreferences* w = openSettings();
    ASSERT_NE(w, nullptr);
    w->TextField1(kOffsetSdrpp).setText("-12");
    w->PopupMenuFileType().setListIndex(10);
    w->TextFieldBandwidthPercent().setText("37.5");
    w->TextFieldCwToneHz().setText("650");
    w->CheckBoxFileStartTimeInList().setValue(true);
    closeByUser(w);

    PrefsData d;
    AppPrefs::collect(*app, d);
    const std::vector<uint8_t> bytes = PrefsEncoder::encode(d, [](const std::filesystem::path&) { return true; });
    const PrefsData back =
        PrefsDecoder::decode(bytes.data(), bytes.size(), [](const std::filesystem::path&) { return true; }).data;
    EXPECT_EQ(back.dataOffsets[kOffsetSdrpp], -12);
    EXPECT_EQ(back.fileType, 10);
    EXPECT_EQ(back.bandwidthPercent, 37.5);
    EXPECT_EQ(back.cwToneHz, 650);
    EXPECT_TRUE(back.fileStartTimeInList);
}
