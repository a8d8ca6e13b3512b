// The batch window's entries made as a user makes them: "Add  Entry" from
// the entry list's contextual menu, then the cells typed with clicks and keys
// (Enter, a click elsewhere or Escape ending each), the Mode cell closed to
// typing; and a "Start All" over the typed entries through the real
// libsolkat, whose WAVs are named after them and hold the expected tones.
// Mouse and keys go through the window, as the windowing system sends them,
// so focus moves and contextual clicks happen as they do for a user.
#include <gtest/gtest.h>

#include "app/app.h"
#include "batch/batchoutputname.h"
#include "batch/windowdemodfiles.h"
#include "dsp/solkatcalls.h"
#include "mainwindow/mainwindow.h"
#include "menus/mainmenubar.h"
#include "recording/recordingfileclass.h"
#include "solkat_playback/playbackfixture.h"
#include "support/fakedialogs.h"
#include "support/startedapp.h"
#include "testgen/formatwriter.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr int kLow = 0, kHigh = 1, kMode = 2, kPbt = 3;

class EntryTyping : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid() && out.isValid());
        app = startedApp(dialogs);
        main = std::make_unique<MainWindow>();
        main->build();
        app->w = main.get();
        main->baseDirectory = fs::path(folder.path().toStdString());
        main->demodDirectory = fs::path(out.path().toStdString());
        main->TextFieldPBT().setText("0");
        // The contextual menu answers with the item of the caption asked for.
        XListBox::setMenuPresenter([this](QMenu& menu, const QPoint&) -> QAction* {
            QStringList captions;
            QAction* chosen = nullptr;
            for (QAction* a : menu.actions()) {
                captions << a->text();
                if (a->text() == menuChoice)
                    chosen = a;
            }
            shownMenus << captions;
            return chosen;
        });
    }
    void TearDown() override
    {
        XListBox::setMenuPresenter(nullptr);
        if (win)
            win->close();
        delete win.data();
        app->w = nullptr;
        dsp::QuitOstrelThread();
    }

    void open()
    {
        win = new WindowDemodFiles;
        win->build();
        win->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win.data(), 30000));
        // Nothing activates windows on the offscreen platform.
        win->activateWindow();
        QApplication::setActiveWindow(win.data());
    }

    XListBox& entries() { return win->Listbox2(); }

    // A click (or double-click) at a point of `w`, through the window.
    void click(QWidget& w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(win->windowHandle(), button, Qt::NoModifier, w.mapTo(win.data(), at));
    }
    void doubleClick(QWidget& w, QPoint at)
    {
        QTest::mouseDClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, w.mapTo(win.data(), at));
    }
    QPoint cellAt(XListBox& list, int row, int column)
    {
        return list.visualRect(list.model()->index(row, column)).center();
    }
    void clickCell(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        click(*entries().viewport(), cellAt(entries(), row, column), button);
    }
    void clickButton(QWidget& button) { click(button, button.rect().center()); }

    // Keys as the keyboard sends them: to whatever has the focus.
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(win->windowHandle(), *c);
    }
    void press(Qt::Key key) { QTest::keyClick(win->windowHandle(), key); }

    // The cell editor that has the keyboard, or null.
    QLineEdit* openEditor()
    {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor && entries().viewport()->isAncestorOf(editor) && editor->isVisible() ? editor : nullptr;
    }

    // A contextual click on a cell (or below the rows), choosing `caption`.
    void chooseFromMenu(QPoint inViewport, const QString& caption)
    {
        menuChoice = caption;
        click(*entries().viewport(), inViewport, Qt::RightButton);
        menuChoice.clear();
    }
    void addEntryByMenu()
    {
        const int rows = int(entries().listCount());
        // below the last row, in the "Low kHz" column
        chooseFromMenu(QPoint(cellAt(entries(), 0, kLow).x(), entries().viewport()->height() - 5), "Add  Entry");
        ASSERT_EQ(entries().listCount(), rows + 1) << "the contextual click added no entry";
    }
    void setModeByMenu(int row, const char* mode) { chooseFromMenu(cellAt(entries(), row, kMode), mode); }

    // The entry's four cells joined by "|".
    std::string row(int r)
    {
        return QStringList{entries().cell(r, 0), entries().cell(r, 1), entries().cell(r, 2), entries().cell(r, 3)}
            .join(u'|')
            .toStdString();
    }

    fs::path makeRecording(const char* name, double carrierOffsetHz)
    {
        testgen::RecordingParams p;
        p.format = "perseus";
        p.sampleRate = 125000;
        p.centerFreqHz = 7100000;
        p.startUnix = 1700000000;
        p.seconds = 2.0;
        p.signal.offsetHz = carrierOffsetHz;
        p.signal.amplitude = 0.05;
        p.signal.noiseRms = 0.001;
        p.fileName = name;
        return testgen::writeRecording(p, fs::path(folder.path().toStdString())).path;
    }

    // Steps the run as its timers would until it is idle again, waiting
    // (bounded) for libsolkat to write each job.
    void runUntilIdle()
    {
        for (int tick = 0; tick < 40 && win->demodState != 0; ++tick) {
            win->Timer3().fire();
            for (int poll = 0; poll < 6000 && win->jobRunning(); ++poll) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                win->Timer1().fire();
            }
        }
    }

    QTemporaryDir folder, out;
    FakeDialogs dialogs{true};
    std::unique_ptr<App> app;
    std::unique_ptr<MainWindow> main;
    QPointer<WindowDemodFiles> win;  // deletes itself once closed
    QString menuChoice;
    QList<QStringList> shownMenus;
};

enum class Opens { Click, DoubleClick, F2 };
enum class Ends { Enter, ClickOtherCell, ClickTextField, Escape, StartAllTakingNoFocus };

TEST_F(EntryTyping, AClickInANumberCellOpensItsEditorAndEnterOrLeavingKeepsTheText)
{
    struct Case {
        const char* name;
        int column;
        Opens opens;
        const char* typed;
        Ends ends;
        const char* kept;
    };
    const Case cases[] = {
        {"Low kHz: click, Enter", kLow, Opens::Click, "7110", Ends::Enter, "7110"},
        {"High kHz: click, a click in another cell", kHigh, Opens::Click, "7113", Ends::ClickOtherCell, "7113"},
        {"PBT kHz: click, Escape drops the typing", kPbt, Opens::Click, "0.5", Ends::Escape, "0"},
        {"Low kHz: double-click, a click in a text field", kLow, Opens::DoubleClick, "abc", Ends::ClickTextField, "abc"},
        {"High kHz: F2 on the chosen cell, Enter", kHigh, Opens::F2, "-7112.5", Ends::Enter, "-7112.5"},
        {"PBT kHz: blanks are kept as typed", kPbt, Opens::Click, " 1 ", Ends::Enter, " 1 "},
        {"Low kHz: Start All that takes no focus keeps the open editor's text", kLow, Opens::Click, "7105",
         Ends::StartAllTakingNoFocus, "7105"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win->PushButton4_Action();
        addEntryByMenu();
        ASSERT_EQ(row(0), "0|0|AM|0");
        switch (c.opens) {
        case Opens::Click:
            clickCell(0, c.column);
            break;
        case Opens::DoubleClick:
            doubleClick(*entries().viewport(), cellAt(entries(), 0, c.column));
            break;
        case Opens::F2:
            clickCell(0, c.column);
            press(Qt::Key_Escape);
            ASSERT_EQ(openEditor(), nullptr);
            press(Qt::Key_F2);
            break;
        }
        QLineEdit* editor = openEditor();
        ASSERT_NE(editor, nullptr) << "no editor opened";
        EXPECT_EQ(editor->text(), "0");
        type(c.typed);
        EXPECT_EQ(editor->text().toStdString(), c.typed) << "the typing did not replace the cell's text";
        switch (c.ends) {
        case Ends::Enter:
            press(Qt::Key_Return);
            break;
        case Ends::ClickOtherCell:
            clickCell(0, c.column == kLow ? kPbt : kLow);
            break;
        case Ends::ClickTextField:
            click(win->TextFieldDemodStart(), win->TextFieldDemodStart().rect().center());
            break;
        case Ends::Escape:
            press(Qt::Key_Escape);
            break;
        case Ends::StartAllTakingNoFocus:
            win->PushButton2().setFocusPolicy(Qt::NoFocus);  // as buttons are on macOS
            clickButton(win->PushButton2());
            win->PushButton2().setFocusPolicy(Qt::StrongFocus);
            break;
        }
        EXPECT_EQ(entries().cell(0, c.column).toStdString(), c.kept);
        if (c.ends != Ends::ClickOtherCell)
            EXPECT_EQ(openEditor(), nullptr) << "the editor stayed open";
        else
            press(Qt::Key_Escape);
        for (int other : {kLow, kHigh, kMode, kPbt})
            if (other != c.column)
                EXPECT_EQ(entries().cell(0, other).toStdString(), other == kMode ? "AM" : "0") << "column " << other;
    }
}

TEST_F(EntryTyping, TheModeCellIsSetByItsMenuAndNeverTypedInto)
{
    open();
    addEntryByMenu();
    clickCell(0, kMode);
    EXPECT_EQ(openEditor(), nullptr) << "a click";
    type("USB");
    press(Qt::Key_Return);
    doubleClick(*entries().viewport(), cellAt(entries(), 0, kMode));
    EXPECT_EQ(openEditor(), nullptr) << "a double-click";
    clickCell(0, kMode);
    press(Qt::Key_F2);
    EXPECT_EQ(openEditor(), nullptr) << "F2";
    type("LSB");
    EXPECT_EQ(row(0), "0|0|AM|0");
    setModeByMenu(0, "CWL");
    ASSERT_FALSE(shownMenus.isEmpty());
    EXPECT_EQ(shownMenus.last().join(u' ').toStdString(), "AM SAM NFM WFM USB LSB CWU CWL");
    EXPECT_EQ(row(0), "0|0|CWL|0");
}

TEST_F(EntryTyping, SaveFromTheMenuKeepsTheCellStillBeingTyped)
{
    open();
    addEntryByMenu();
    clickCell(0, kLow);
    type("7110");
    ASSERT_NE(openEditor(), nullptr);
    const QString path = out.filePath("list.txt");
    dialogs.saveFileReplies.push_back(path);
    // A menu takes no focus from the editor.
    EXPECT_EQ(MainMenuBar::instance()->dispatcher().dispatch("FileSaveDemodMultipleFilesSetup", win.data()),
              MenuDispatcher::Route::Window);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("7110\t0\tAM\t0\n"));
    EXPECT_EQ(entries().cell(0, kLow).toStdString(), "7110");
}

TEST_F(EntryTyping, StartAllDemodulatesTheTypedEntriesThroughLibsolkat)
{
    const fs::path recording = makeRecording("a.wav", 11000);  // a carrier at 7111 kHz
    open();
    XListBox& tree = win->ListboxFileList();
    ASSERT_EQ(tree.listCount(), 1);
    click(*tree.viewport(), cellAt(tree, 0, 0));
    ASSERT_EQ(win->selectedFiles.size(), 1u);

    addEntryByMenu();
    addEntryByMenu();
    clickCell(0, kLow);
    type("7110");
    press(Qt::Key_Return);
    clickCell(0, kHigh);
    type("7113");
    clickCell(0, kPbt);  // leaving the cell keeps "7113"
    type("9");
    press(Qt::Key_Escape);  // and drops the "9"
    setModeByMenu(0, "USB");
    clickCell(1, kLow);
    type("7109");
    press(Qt::Key_Return);
    setModeByMenu(1, "LSB");
    clickCell(1, kHigh);
    type("7112.5");  // still being typed when Start All is pressed
    clickButton(win->PushButton2());
    EXPECT_EQ(row(0), "7110|7113|USB|0");
    EXPECT_EQ(row(1), "7109|7112.5|LSB|0");
    ASSERT_EQ(win->demodState, 11) << "the click did not press Start All";

    runUntilIdle();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.alerts.isEmpty() && dialogs.messages().isEmpty()) << win->Label2().text().toStdString();

    RecordingFileClass r;
    r.silent = true;
    r.OpenFile(recording);
    struct Expected {
        QString name;
        double toneHz;
    };
    const auto wavName = [&](double low, double high, const char* mode) {
        QString n = BatchOutputName::make(low, high, QString::fromLatin1(mode), r.dt1);
        n.chop(4);  // ".tmp"
        return n;
    };
    const Expected expected[] = {{wavName(7110, 7113, "USB"), 1000.0}, {wavName(7109, 7112.5, "LSB"), 1500.0}};
    int files = 0;
    for (const auto& e : fs::directory_iterator(fs::path(out.path().toStdString())))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2) << "the demod folder holds other files than the two WAVs";
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name.toStdString());
        const playbacktest::Wav wav = playbacktest::readWav(out.filePath(e.name).toStdString());
        ASSERT_TRUE(wav.ok) << "no WAV of that name";
        ASSERT_EQ(wav.rate, 48000);
        EXPECT_NEAR(double(wav.samples.size()) / wav.rate, 2.0, 0.05);
        const size_t trim = size_t(wav.rate) / 5;
        const playbacktest::Tone t = playbacktest::measureTone(wav.samples, wav.rate, trim, wav.samples.size() - trim);
        EXPECT_NEAR(t.frequency, e.toneHz, 5.0);
        EXPECT_GE(t.snrDb, 30.0);
    }
}

}  // namespace
