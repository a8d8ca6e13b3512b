// The multi-file waterfall window: its form, accessors, single instance,
// settings to and from App, placement, and the list with its read-outs.
#include "app/app.h"
#include "multiwaterfall/multifilewaterfallwindow.h"
#include "platform/services/screenprovider.h"
#include "support/fakedialogs.h"
#include "support/startedapp.h"
#include "testgen/formatwriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr int64_t k10h = 1700042400;  // 2023-11-15 10:00:00 UTC

class Screens : public ScreenProvider {
public:
    explicit Screens(QList<ScreenBounds> s) : screens_(std::move(s)) { previous_ = ScreenProvider::install(this); }
    ~Screens() override { ScreenProvider::install(previous_); }
    QList<ScreenBounds> screens() const override { return screens_; }

private:
    QList<ScreenBounds> screens_;
    ScreenProvider* previous_ = nullptr;
};

class MultiWaterfallWindowTest : public ::testing::Test {
protected:
    FakeDialogs dialogs{false};
    Screens screens{{{0, 0, 1920, 1200}}};
    std::unique_ptr<App> app;
    QTemporaryDir tmp;
    fs::path folder{tmp.path().toStdString()};

    void SetUp() override
    {
        app = startedApp(dialogs);
        Dialogs::install(&dialogs);
        app->multifileWaterfallFftLengthIndex = 3;
        app->multifileWaterfallMinDb = -120;
        app->multifileWaterfallMaxDb = -40;
        app->multifileWaterfallWidth = 1024;
        app->multifileWaterfallSecsPerLine = 15;
    }
    void TearDown() override
    {
        if (MultiFileWaterfallWindow* w = MultiFileWaterfallWindow::existing())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Dialogs::install(nullptr);
    }
    MultiFileWaterfallWindow& open() { return *MultiFileWaterfallWindow::instance(); }

    // Perseus takes 125 kHz at least; minutes of recording in a few MB are
    // ELAD at 8 kHz.
    QString recording(const std::string& name, int64_t start, double seconds, uint32_t rate = 125000,
                      uint64_t centre = 7100000, const char* format = "perseus")
    {
        testgen::RecordingParams p;
        p.format = format;
        p.fileName = name;
        p.startUnix = start;
        p.seconds = seconds;
        p.sampleRate = rate;
        p.centerFreqHz = centre;
        return QString::fromStdString(testgen::writeRecording(p, folder).path.string());
    }
    void add(MultiFileWaterfallWindow& w, QStringList paths)
    {
        dialogs.openFilesReplies.push_back(paths);
        w.PushButtonAddFiles_Action();
    }
};

}  // namespace

TEST_F(MultiWaterfallWindowTest, FormHoldsTheTwentyOneControls)
{
    MultiFileWaterfallWindow& w = open();
    EXPECT_EQ(w.windowTitle(), "Untitled");
    EXPECT_EQ(w.designSize(), QSize(938, 428));
    struct Row {
        const char* name;
        int64_t left, top, width, height, tab;
        const char* text;
    } rows[] = {
        {"ListboxFiles", 20, 20, 648, 388, 0, nullptr},
        {"PushButtonAddFiles", 680, 20, 100, 20, 1, "Add Files..."},
        {"PushButtonClearFiles", 801, 20, 100, 20, 2, "Clear Files"},
        {"Label1", 680, 52, 100, 20, 3, "FFT Length:"},
        {"PopupMenuFftLength", 801, 51, 100, 20, 4, nullptr},
        {"Label2", 680, 150, 100, 19, 5, "Image Width:"},
        {"Label3", 680, 181, 100, 20, 6, "Seconds/Line:"},
        {"TextFieldImageWidth", 801, 148, 80, 22, 7, nullptr},
        {"TextFieldSecondsPerLine", 801, 181, 80, 22, 8, nullptr},
        {"Label4", 680, 245, 100, 20, 9, "Height:"},
        {"LabelImageHeight", 801, 247, 100, 20, 10, "-"},
        {"PushButtonProcess", 680, 388, 80, 20, 11, "Process"},
        {"LabelNotes", 680, 301, 238, 75, 12, "-"},
        {"LabelFreqRange", 680, 269, 238, 20, 13, "-"},
        {"Label5", 680, 213, 100, 20, 14, "Seconds:"},
        {"LabelSeconds", 801, 213, 100, 20, 15, "-"},
        {"Label6", 680, 84, 100, 20, 16, "Min dB:"},
        {"Label7", 680, 116, 100, 20, 17, "Max dB:"},
        {"TextFieldMinDb", 801, 83, 80, 22, 18, nullptr},
        {"TextFieldMaxDb", 801, 115, 80, 22, 19, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FormControl* c = w.controls().byName(r.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->controlLeft(), r.left);
        EXPECT_EQ(c->controlTop(), r.top);
        EXPECT_EQ(c->controlWidth(), r.width);
        EXPECT_EQ(c->controlHeight(), r.height);
        EXPECT_EQ(c->tabIndex(), r.tab);
        if (auto* label = dynamic_cast<XLabel*>(c); label && r.text)
            EXPECT_EQ(label->text(), r.text);
        if (auto* button = dynamic_cast<XPushButton*>(c); button && r.text)
            EXPECT_EQ(button->caption(), r.text);
    }
    EXPECT_FALSE(w.PushButtonProcess().isEnabled());
    EXPECT_TRUE(w.PushButtonAddFiles().isEnabled());
    EXPECT_EQ(w.ListboxFiles().columnCount(), 3);
    EXPECT_EQ(w.PopupMenuFftLength().listCount(), 11);
    EXPECT_EQ(w.PopupMenuFftLength().rowText(10), "1048576");
    EXPECT_TRUE(w.LabelNotes().wordWrap());
    EXPECT_EQ(w.TimerProcessFiles().runMode(), 0);
    EXPECT_EQ(w.TimerProcessFiles().period(), 100);
    EXPECT_EQ(&w.TimerProcessFiles(), &w.TimerProcessFiles());
}

TEST_F(MultiWaterfallWindowTest, ControlsFollowTheirLockedEdges)
{
    MultiFileWaterfallWindow& w = open();
    w.setContentSize(938 + 50, 428 + 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.ListboxFiles().width(), 648 + 50);
    EXPECT_EQ(w.ListboxFiles().height(), 388 + 30);
    EXPECT_EQ(w.PushButtonAddFiles().x(), 680 + 50);
    EXPECT_EQ(w.PushButtonAddFiles().y(), 20);
    EXPECT_EQ(w.PushButtonProcess().x(), 680 + 50);
    EXPECT_EQ(w.PushButtonProcess().y(), 388 + 30);
    EXPECT_EQ(w.LabelNotes().y(), 301);
}

TEST_F(MultiWaterfallWindowTest, OneWindowWhileOpenAndANewOneAfterClose)
{
    EXPECT_EQ(MultiFileWaterfallWindow::existing(), nullptr);
    EXPECT_TRUE(app->_FileMakeWaterfallFromMultipleFiles_Action());
    MultiFileWaterfallWindow* first = MultiFileWaterfallWindow::existing();
    ASSERT_NE(first, nullptr);
    first->recordings.push_back({});
    EXPECT_TRUE(app->_FileMakeWaterfallFromMultipleFiles_Action());
    EXPECT_EQ(MultiFileWaterfallWindow::existing(), first);
    EXPECT_EQ(first->recordings.size(), 1u);
    first->close();
    EXPECT_TRUE(app->_FileMakeWaterfallFromMultipleFiles_Action());
    MultiFileWaterfallWindow* second = MultiFileWaterfallWindow::existing();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->recordings.empty());
}

TEST_F(MultiWaterfallWindowTest, MenuItemsAreTheSharedBarsItems)
{
    MultiFileWaterfallWindow& w = open();
    EXPECT_EQ(w.SetupColorWaterfall().objectName(), "SetupColorWaterfall");
    EXPECT_EQ(w.EditPreferences().objectName(), "EditPreferences");
    EXPECT_EQ(w.FileQuit().menuRole(), QAction::QuitRole);
    EXPECT_EQ(w.SetupAboutOstrel().menuRole(), QAction::AboutRole);
    EXPECT_EQ(&w.UntitledSeparator1(), &w.UntitledSeparator1());
    EXPECT_TRUE(w.UntitledSeparator1().isSeparator());
}

TEST_F(MultiWaterfallWindowTest, OpenLoadsTheSettingsAndTheBandSizes)
{
    struct Case {
        int64_t fftRow, minDb, maxDb, width, secs;
        int64_t shownRow;
        const char *minText, *maxText, *widthText, *secsText;
    } cases[] = {
        {3, -120, -40, 1024, 15, 3, "-120", "-40", "1024", "15"},
        {10, 0, 5, 800, 1, 10, "0", "5", "800", "1"},
        {11, -110, -40, 2048, 15, 3, "-110", "-40", "2048", "15"},
        {-1, -110, -40, 2048, 15, 3, "-110", "-40", "2048", "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fftRow);
        app->multifileWaterfallFftLengthIndex = c.fftRow;
        app->multifileWaterfallMinDb = c.minDb;
        app->multifileWaterfallMaxDb = c.maxDb;
        app->multifileWaterfallWidth = c.width;
        app->multifileWaterfallSecsPerLine = c.secs;
        MultiFileWaterfallWindow& w = open();
        EXPECT_EQ(w.topHeaderHeight, 20);
        EXPECT_EQ(w.rightHeaderWidth, 80);
        EXPECT_EQ(w.PopupMenuFftLength().listIndex(), c.shownRow);
        EXPECT_EQ(w.TextFieldMinDb().text(), c.minText);
        EXPECT_EQ(w.TextFieldMaxDb().text(), c.maxText);
        EXPECT_EQ(w.TextFieldImageWidth().text(), c.widthText);
        EXPECT_EQ(w.TextFieldSecondsPerLine().text(), c.secsText);
        w.close();
    }
}

TEST_F(MultiWaterfallWindowTest, CloseStoresTheFieldsTruncated)
{
    MultiFileWaterfallWindow& w = open();
    w.PopupMenuFftLength().setListIndex(5);
    w.TextFieldMinDb().setText("-110.9");
    w.TextFieldMaxDb().setText("-0.5");
    w.TextFieldImageWidth().setText("2048.9");
    w.TextFieldSecondsPerLine().setText("1e99");
    EXPECT_TRUE(w.close());
    EXPECT_EQ(app->multifileWaterfallFftLengthIndex, 5);
    EXPECT_EQ(app->multifileWaterfallMinDb, -110);
    EXPECT_EQ(app->multifileWaterfallMaxDb, 0);
    EXPECT_EQ(app->multifileWaterfallWidth, 2048);
    EXPECT_EQ(app->multifileWaterfallSecsPerLine, INT64_MAX);
}

TEST_F(MultiWaterfallWindowTest, UntouchedControlsStoreWhatOpenShowed)
{
    app->multifileWaterfallSecsPerLine = 1;
    app->multifileWaterfallWidth = 800;
    MultiFileWaterfallWindow& w = open();
    w.close();
    EXPECT_EQ(app->multifileWaterfallFftLengthIndex, 3);
    EXPECT_EQ(app->multifileWaterfallMinDb, -120);
    EXPECT_EQ(app->multifileWaterfallMaxDb, -40);
    EXPECT_EQ(app->multifileWaterfallWidth, 800);
    EXPECT_EQ(app->multifileWaterfallSecsPerLine, 1);
}

TEST_F(MultiWaterfallWindowTest, SavedPlaceIsAppliedUnderItsRules)
{
    struct Case {
        const char* name;
        int64_t x, y, w, h;
        bool moved;
        int64_t width, height;  // expected content size
    } cases[] = {
        {"nothing saved", 300, 300, 0, 0, false, 938, 428},
        {"all applied", 200, 100, 500, 300, true, 500, 300},
        {"off the right", 1821, 100, 500, 300, false, 938, 428},
        {"size of 100 kept", 200, 100, 100, 300, true, 938, 300},
        {"negative width kept", 200, 100, -5, 300, true, 938, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->multifileWaterfallSavedXPos = c.x;
        app->multifileWaterfallSavedYPos = c.y;
        app->multifileWaterfallSavedWidth = c.w;
        app->multifileWaterfallSavedHeight = c.h;
        MultiFileWaterfallWindow& w = open();
        EXPECT_EQ(w.contentWidth(), c.width);
        EXPECT_EQ(w.contentHeight(), c.height);
        if (c.moved)
            EXPECT_EQ(w.contentLeft(), c.x);
        w.close();
    }
}

TEST_F(MultiWaterfallWindowTest, TheRestoreRecordsNothingWhenNothingIsSaved)
{
    MultiFileWaterfallWindow& w = open();
    app->multifileWaterfallSavedXPos = 0;
    app->multifileWaterfallSavedYPos = 0;
    app->multifileWaterfallSavedWidth = 0;
    app->multifileWaterfallSavedHeight = 0;
    w.SetOurPositionFromSaved();
    EXPECT_EQ(app->multifileWaterfallSavedXPos, 0);
    EXPECT_EQ(app->multifileWaterfallSavedWidth, 0);
    EXPECT_EQ(app->multifileWaterfallSavedHeight, 0);
}

TEST_F(MultiWaterfallWindowTest, MovesAndResizesAreStored)
{
    MultiFileWaterfallWindow& w = open();
    w.setContentRect(150, 160, 700, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(app->multifileWaterfallSavedXPos, w.contentLeft());
    EXPECT_EQ(app->multifileWaterfallSavedYPos, w.contentTop());
    EXPECT_EQ(app->multifileWaterfallSavedWidth, 700);
    EXPECT_EQ(app->multifileWaterfallSavedHeight, 400);
}

TEST_F(MultiWaterfallWindowTest, AddFilesListsEachBatchSortedAndAppended)
{
    MultiFileWaterfallWindow& w = open();
    const QString a = recording("a.raw", k10h + 600, 4), b = recording("b.raw", k10h, 4),
                  c = recording("c.raw", k10h - 600, 4);
    add(w, {a, b});
    add(w, {c});
    EXPECT_EQ(dialogs.openFilesPrompts.value(0), "Select I/Q recording file(s)");
    ASSERT_EQ(w.recordings.size(), 3u);
    EXPECT_EQ(w.recordings[0].start, k10h);
    EXPECT_EQ(w.recordings[1].start, k10h + 600);
    EXPECT_EQ(w.recordings[2].start, k10h - 600);
    EXPECT_EQ(w.recordings[0].seconds, 4);
    XListBox& list = w.ListboxFiles();
    ASSERT_EQ(list.listCount(), 3);
    EXPECT_EQ(list.cell(0, 0), "b.raw");
    EXPECT_TRUE(list.cell(0, 1).endsWith(" 10:00:00   ")) << list.cell(0, 1).toStdString();
    EXPECT_TRUE(list.cell(0, 2).endsWith(" 10:00:04   "));
    EXPECT_EQ(list.cell(2, 0), "c.raw");
    // The geometry counts from the earliest start, wherever it is listed.
    EXPECT_DOUBLE_EQ(w.geometry.firstTimestamp, double(k10h - 600));
    EXPECT_EQ(w.LabelSeconds().text(), "1204");
    EXPECT_EQ(w.LabelImageHeight().text(), "80");
    EXPECT_TRUE(w.LabelFreqRange().text().startsWith("Freq Range: ")) << w.LabelFreqRange().text().toStdString();
    EXPECT_TRUE(w.LabelFreqRange().text().endsWith(" kHz 16 bits"));
    EXPECT_TRUE(w.PushButtonProcess().isEnabled());
    EXPECT_TRUE(w.LabelNotes().text().isEmpty());
}

TEST_F(MultiWaterfallWindowTest, AddFilesLeavesOutWhatDoesNotOpenAndCancelDoesNothing)
{
    MultiFileWaterfallWindow& w = open();
    add(w, {});
    EXPECT_EQ(w.LabelNotes().text(), "-");
    EXPECT_FALSE(w.PushButtonProcess().isEnabled());
    add(w, {recording("a.raw", k10h, 2), QString::fromStdString((folder / "missing.raw").string())});
    EXPECT_EQ(w.recordings.size(), 1u);
    EXPECT_EQ(w.ListboxFiles().listCount(), 1);
}

TEST_F(MultiWaterfallWindowTest, FieldsFallBackAndNotesRefuseMixes)
{
    MultiFileWaterfallWindow& w = open();
    w.TextFieldImageWidth().setText("-1");
    w.TextFieldSecondsPerLine().setText("0.5");
    add(w, {recording("a.raw", k10h, 2), recording("b.raw", k10h + 3600, 2, 250000)});
    EXPECT_EQ(w.TextFieldImageWidth().text(), "1024");
    EXPECT_EQ(w.TextFieldSecondsPerLine().text(), "60");
    EXPECT_EQ(w.geometry.secsPerLine, 60);
    EXPECT_EQ(w.LabelNotes().text(), "Mix of sample rates, bandwidths - they will not correctly process");
    EXPECT_EQ(w.LabelNotes().palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(w.PushButtonProcess().isEnabled());

    // Clear: the list and the read-outs empty, Process as it was.
    w.PushButtonClearFiles_Action();
    EXPECT_EQ(w.ListboxFiles().listCount(), 0);
    EXPECT_TRUE(w.LabelFreqRange().text().isEmpty());
    EXPECT_TRUE(w.LabelSeconds().text().isEmpty());
    EXPECT_TRUE(w.LabelImageHeight().text().isEmpty());
    EXPECT_TRUE(w.LabelNotes().text().isEmpty());
    EXPECT_FALSE(w.PushButtonProcess().isEnabled());

    // A plain list empties the note and turns it black again.
    w.TextFieldSecondsPerLine().setText("2.9");
    add(w, {recording("c.raw", k10h, 2)});
    EXPECT_EQ(w.TextFieldSecondsPerLine().text(), "2.9");
    EXPECT_EQ(w.geometry.secsPerLine, 2);
    EXPECT_TRUE(w.LabelNotes().text().isEmpty());
    EXPECT_EQ(w.LabelNotes().palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_TRUE(w.PushButtonProcess().isEnabled());
}

TEST_F(MultiWaterfallWindowTest, HeightLimitNoteDisablesProcess)
{
    MultiFileWaterfallWindow& w = open();
    w.TextFieldSecondsPerLine().setText("1");
    add(w, {recording("a.raw", k10h, 2), recording("b.raw", k10h + 32768 - 2, 2)});
    EXPECT_EQ(w.geometry.imageHeight, 32768);
    EXPECT_EQ(w.LabelNotes().text(), "Image height will exceed 32767- files will not correctly process");
    EXPECT_FALSE(w.PushButtonProcess().isEnabled());
}

// The height note keeps the colour the note had: red right after a red note,
// black after a list with no note.
TEST_F(MultiWaterfallWindowTest, HeightLimitNoteKeepsTheNotesColour)
{
    MultiFileWaterfallWindow& w = open();
    w.TextFieldSecondsPerLine().setText("1");
    add(w, {recording("a.raw", k10h, 2), recording("b.raw", k10h + 32768 - 2, 2)});
    const QString heightNote = "Image height will exceed 32767- files will not correctly process";
    const QColor red(255, 0, 0), black(0, 0, 0);
    struct Step {
        const char* typed;
        QString note;
        QColor colour;
    } steps[] = {
        {"100000", "Image height will be 0 - lower the seconds per line", red},
        {"1", heightNote, red},
        {"2", QString(), black},
        {"1", heightNote, black},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        w.TextFieldSecondsPerLine().setText(s.typed);
        EXPECT_EQ(w.LabelNotes().text(), s.note);
        EXPECT_EQ(w.LabelNotes().palette().color(QPalette::WindowText), s.colour);
    }
}

// Seconds/Line typed over a listed run: a picture with no row disables
// Process with a red note, a usable value enables it again; a value below 1
// refuses nothing, as the list update takes it as 60. The field keeps what
// was typed until the list is updated.
TEST_F(MultiWaterfallWindowTest, TypedSecondsPerLineRefusesWhatMakesNoPicture)
{
    MultiFileWaterfallWindow& w = open();
    add(w, {recording("a.raw", k10h, 60)});
    ASSERT_TRUE(w.PushButtonProcess().isEnabled()) << w.LabelNotes().text().toStdString();
    const QString emptyNote = "Image height will be 0 - lower the seconds per line";
    struct Case {
        const char* typed;
        QString note;  // empty: Process enabled
    } cases[] = {
        {"0", QString()},  {"-15", QString()}, {"abc", QString()}, {"0.5", QString()}, {"", QString()},
        {"15", QString()}, {"2.9", QString()}, {"60", QString()},  {"61", emptyNote},  {"1e30", emptyNote},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w.TextFieldSecondsPerLine().setText(c.typed);
        EXPECT_EQ(w.TextFieldSecondsPerLine().text(), c.typed);
        EXPECT_EQ(w.LabelNotes().text(), c.note);
        EXPECT_EQ(w.PushButtonProcess().isEnabled(), c.note.isEmpty());
        if (!c.note.isEmpty()) {
            EXPECT_EQ(w.LabelNotes().palette().color(QPalette::WindowText), QColor(255, 0, 0));
        }
    }
    // A disabled Process starts nothing.
    w.TextFieldSecondsPerLine().setText("61");
    w.PushButtonProcess().click();
    EXPECT_FALSE(w.isRunning());
    EXPECT_EQ(w.TextFieldSecondsPerLine().text(), "61");

    // The list update corrects a value below 1, and a recording shorter than
    // one line is refused there too.
    w.TextFieldSecondsPerLine().setText("0");
    add(w, {recording("b.raw", k10h + 60, 10)});
    EXPECT_EQ(w.TextFieldSecondsPerLine().text(), "60");
    EXPECT_TRUE(w.PushButtonProcess().isEnabled());
    w.PushButtonClearFiles_Action();
    add(w, {recording("c.raw", k10h, 59)});
    EXPECT_EQ(w.geometry.imageHeight, 0);
    EXPECT_EQ(w.LabelNotes().text(), emptyNote);
    EXPECT_FALSE(w.PushButtonProcess().isEnabled());
}

// A Seconds/Line below 1 becomes 60 at the list update, and the field then
// reads "60"; a value of 1 or more is used truncated, the field as typed.
// Typing it never disables Process.
TEST_F(MultiWaterfallWindowTest, SecondsPerLineBelowOneBecomesSixty)
{
    MultiFileWaterfallWindow& w = open();
    add(w, {recording("a.raw", k10h, 600, 8000, 7100000, "elad")});
    struct Case {
        const char* typed;
        const char* shown;  // after the update
        int64_t used;
    } cases[] = {
        {"0", "60", 60}, {"-15", "60", 60}, {"0.5", "60", 60}, {"15", "15", 15}, {"2.9", "2.9", 2}, {"1", "1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w.TextFieldSecondsPerLine().setText(c.typed);
        EXPECT_TRUE(w.PushButtonProcess().isEnabled()) << w.LabelNotes().text().toStdString();
        EXPECT_TRUE(w.LabelNotes().text().isEmpty()) << w.LabelNotes().text().toStdString();
        w.UpdateFileList();
        EXPECT_EQ(w.TextFieldSecondsPerLine().text(), c.shown);
        EXPECT_EQ(w.geometry.secsPerLine, c.used);
        EXPECT_EQ(w.geometry.imageHeight, 600 / c.used);
        EXPECT_EQ(w.LabelImageHeight().text(), QString::number(600 / c.used));
        EXPECT_TRUE(w.PushButtonProcess().isEnabled()) << w.LabelNotes().text().toStdString();
    }
}

// An Image Width refused at Process ("Image too large for memory") and then
// corrected enables Process again and clears the note, without a new list
// update; a width below 1 is taken as 1024, as the update will take it.
TEST_F(MultiWaterfallWindowTest, ACorrectedImageWidthEnablesProcessAgain)
{
    MultiFileWaterfallWindow& w = open();
    add(w, {recording("a.raw", k10h, 600, 8000, 7100000, "elad")});
    ASSERT_TRUE(w.PushButtonProcess().isEnabled()) << w.LabelNotes().text().toStdString();
    const QString tooLarge = "Image too large for memory - reduce the width or raise the seconds per line";
    for (const char* corrected : {"1024", "0", "4096.5"}) {
        SCOPED_TRACE(corrected);
        w.TextFieldImageWidth().setText("2000000");
        w.PushButtonProcess().click();
        EXPECT_FALSE(w.isRunning());
        EXPECT_EQ(w.LabelNotes().text(), tooLarge);
        EXPECT_EQ(w.LabelNotes().palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_FALSE(w.PushButtonProcess().isEnabled());

        w.TextFieldImageWidth().setText(corrected);
        EXPECT_EQ(w.TextFieldImageWidth().text(), corrected);
        EXPECT_TRUE(w.LabelNotes().text().isEmpty()) << w.LabelNotes().text().toStdString();
        EXPECT_EQ(w.LabelNotes().palette().color(QPalette::WindowText), QColor(0, 0, 0));
        EXPECT_TRUE(w.PushButtonProcess().isEnabled());
    }
    // Typed over an empty list, a width refuses nothing: there is no run.
    w.PushButtonClearFiles_Action();
    w.TextFieldImageWidth().setText("2000000");
    EXPECT_TRUE(w.LabelNotes().text().isEmpty());
}
