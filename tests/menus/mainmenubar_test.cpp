#include "menus/mainmenubar.h"
#include "menus/shortcuts.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Every entry as a user sees it: "name|caption|shortcut in the bar's
// notation|key here". "~" marks a shortcut that is never assigned
// (separators and the submenu holder); a caption "-" marks a separator,
// which shows no text.
struct MenuCase {
    const char* menu;
    const char* caption;
    std::vector<const char*> entries;
};

const MenuCase kMenus[] = {
    {"FileMenu", "&File",
        {
            "FileSetDemodFileDirectory|Set Demod File Directory...||",
            "FileSelectDemodFileDirectory|Select Demod File Directory|~|",
            "FileSetRecordingFolder|Set Recording Directory...||",
            "SetupRefreshFileList|Refresh File List||",
            "SetupScrolltoEndofRecordingFiles|Scroll to End of Recording Files|Cmd+E|Ctrl+E",
            "SetupNextFile|Next File|Cmd+N|Ctrl+N",
            "SetupChainFiles|Chain Files...||",
            "FileLoadDemodMultipleFilesSetup|Load Demod Multiple Files Setup...||",
            "FileSaveDemodMultipleFilesSetup|Save Demod Multiple Files Setup...||",
            "FileMakeWaterfallFromMultipleFiles|Make Waterfall From Multiple Files...||",
            "FileQuit|&Quit|Cmd+Q|Ctrl+Q",
        }},
    {"EditMenu", "&Edit",
        {
            "EditUndo|&Undo|Cmd+Z|Ctrl+Z",
            "EditSeparator1|-|~|",
            "EditCut|Cu&t|Cmd+X|Ctrl+X",
            "EditCopy|&Copy|Cmd+C|Ctrl+C",
            "EditPaste|&Paste|Cmd+V|Ctrl+V",
            "EditClear|&Delete||",
            "EditSeparator2|-|~|",
            "EditSelectAll|Select &All|Cmd+A|Ctrl+A",
            "UntitledSeparator|-|~|",
            "SetupZeroFrequencykHz|Zero Frequency kHz|Cmd+Shift+Z|Ctrl+Shift+Z",
            "SetupZeroBeginning|Zero Beginning Time|Cmd+Shift+B|Ctrl+Shift+B",
            "SetupMaximumEndTime|Maximum End Time|Cmd+Shift+E|Ctrl+Shift+E",
            "UntitledSeparator0|-|~|",
            "EditShiftDemodFreqDown10kHz|Shift Demod Freq Down 10 kHz|Cmd+0|Ctrl+0",
            "EditShiftDemodFreqDown5kHz|Shift Demod Freq Down 5 kHz|Cmd+5|Ctrl+5",
            "EditShiftDemodFreqDown1kHz|Shift Demod Freq Down 1 kHz|Cmd+1|Ctrl+1",
            "EditShiftDemodFreqDown05kHz|Shift Demod Freq Down 0.5 kHz|Cmd+2|Ctrl+2",
            "EditShiftDemodFreqDown01kHz|Shift Demod Freq Down 0.1 kHz|Cmd+3|Ctrl+3",
            "EditShiftDemodFreqUp01kHz|Shift Demod Freq Up 0.1 kHz|Cmd+Control+3|Ctrl+Alt+3",
            "EditShiftDemodFreqUp05kHz|Shift Demod Freq Up 0.5 kHz|Cmd+Control+2|Ctrl+Alt+2",
            "EditShiftDemodFreqUp1kHz|Shift Demod Freq Up 1 kHz|Cmd+Control+1|Ctrl+Alt+1",
            "EditShiftDemodFreqUp5kHz|Shift Demod Freq Up 5 kHz|Cmd+Control+5|Ctrl+Alt+5",
            "EditShiftDemodFreqUp10kHz|Shift Demod Freq Up 10 kHz|Cmd+Control+0|Ctrl+Alt+0",
            "EditSetBandwidthTo1kHz|Set Bandwidth To 1 kHz||",
            "EditSetBandwidthTo15kHz|Set Bandwidth To 1.5 kHz||",
            "EditSetBandwidthTo2kHz|Set Bandwidth To 2 kHz||",
            "EditSetBandwidthTo25kHz|Set Bandwidth To 2.5 kHz||",
            "EditSetBandwidthTo3kHz|Set Bandwidth To 3 kHz||",
            "EditSetBandwidthTo35kHz|Set Bandwidth To 3.5 kHz||",
            "EditSetBandwidthTo4kHz|Set Bandwidth To 4 kHz||",
            "EditSetBandwidthTo45kHz|Set Bandwidth To 4.5 kHz||",
            "EditSetBandwidthTo5kHz|Set Bandwidth To 5 kHz||",
            "UntitledSeparator1|-|~|",
            "EditAutoSetdBSliders|Auto Set dB Sliders|Cmd+B|Ctrl+B",
            "EditDemodulateMultipleFiles|Demodulate Multiple Files...||",
        }},
    {"SetupMenu", "Setup",
        {
            "EditPreferences|Settings...||",
            "SetupAboutOstrel|About Kavlor...||",
            "SetupHelp|Help||",
            "SetupColorWaterfall|Color Waterfall||",
            "SetupUnlockUI|Unlock UI||",
        }},
};

MainMenuBar& bar()
{
    return *MainMenuBar::instance();
}

}

TEST(MainMenuBar, SharedInstanceIsBuiltOnce)
{
    MainMenuBar* first = MainMenuBar::instance();
    EXPECT_EQ(first, MainMenuBar::instance());
    ASSERT_EQ(first->menus().size(), 3);
    EXPECT_EQ(first->menus()[0]->objectName(), "FileMenu");
    EXPECT_EQ(first->menus()[1]->objectName(), "EditMenu");
    EXPECT_EQ(first->menus()[2]->objectName(), "SetupMenu");
}

TEST(MainMenuBar, EveryEntryHasItsNameCaptionAndShortcut)
{
    for (const MenuCase& m : kMenus) {
        SCOPED_TRACE(m.menu);
        QAction* menu = bar().Child(QString::fromLatin1(m.menu));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->text(), QString::fromUtf8(m.caption));
        EXPECT_TRUE(MainMenuBar::shortcutAssigned(menu));
        EXPECT_EQ(MainMenuBar::shortcutText(menu), "");
        const QList<QAction*> entries = menu->menu()->actions();
        ASSERT_EQ(entries.size(), static_cast<qsizetype>(m.entries.size()));
        for (size_t i = 0; i < m.entries.size(); ++i) {
            const QStringList want = QString::fromUtf8(m.entries[i]).split(QLatin1Char('|'));
            const QAction* item = entries[static_cast<qsizetype>(i)];
            SCOPED_TRACE(want[0].toStdString());
            EXPECT_EQ(item->objectName(), want[0]);
            EXPECT_EQ(item->isSeparator(), want[1] == "-");
            EXPECT_EQ(item->text(), item->isSeparator() ? QString() : want[1]);
            EXPECT_TRUE(item->isVisible());
            EXPECT_TRUE(item->isEnabled());
            EXPECT_EQ(MainMenuBar::shortcutAssigned(item), want[2] != "~");
            EXPECT_EQ(MainMenuBar::shortcutText(item), want[2] == "~" ? QString() : want[2]);
            EXPECT_EQ(item->shortcut(), QKeySequence(want[3]));
            EXPECT_EQ(item->isCheckable(), want[0] == "SetupColorWaterfall");
            EXPECT_FALSE(item->isChecked());
        }
    }
}

TEST(MainMenuBar, MenuSizesAndSeparators)
{
    auto count = [](const char* menu, bool separators) {
        int n = 0;
        for (const QAction* a : bar().Child(QString::fromLatin1(menu))->menu()->actions())
            n += !separators || a->isSeparator();
        return n;
    };
    EXPECT_EQ(count("FileMenu", false), 11);
    EXPECT_EQ(count("EditMenu", false), 35);
    EXPECT_EQ(count("SetupMenu", false), 5);
    EXPECT_EQ(count("FileMenu", true), 0);
    EXPECT_EQ(count("EditMenu", true), 5);
    EXPECT_EQ(count("SetupMenu", true), 0);
}

// A separator is a line alone: a text on it would be drawn at its left end.
TEST(MainMenuBar, NoSeparatorOfAnyMenuCarriesText)
{
    int separators = 0;
    std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (const QAction* item : menu->actions()) {
            if (item->isSeparator()) {
                ++separators;
                EXPECT_EQ(item->text(), QString()) << item->objectName().toStdString();
                EXPECT_EQ(item->iconText(), QString()) << item->objectName().toStdString();
            }
            if (item->menu())
                walk(item->menu());
        }
    };
    for (const QAction* menu : bar().menus())
        walk(menu->menu());
    EXPECT_EQ(separators, 5);
}

TEST(MainMenuBar, ItemClasses)
{
    EXPECT_EQ(MainMenuBar::kind(bar()._Lookup("FileQuit")), MenuItemKind::Quit);
    EXPECT_EQ(bar()._Lookup("FileQuit")->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_EQ(MainMenuBar::kind(bar()._Lookup("SetupAboutOstrel")), MenuItemKind::About);
    EXPECT_EQ(MainMenuBar::kind(bar()._Lookup("FileSelectDemodFileDirectory")), MenuItemKind::Submenu);
    EXPECT_EQ(MainMenuBar::kind(bar()._Lookup("SetupHelp")), MenuItemKind::Item);
}

TEST(MainMenuBar, LookupFindsEntriesWhateverMenuTheirNameSuggests)
{
    struct Case {
        const char* name;
        const char* holder;
    };
    const Case cases[] = {
        {"SetupNextFile", "FileMenu"},
        {"SetupZeroBeginning", "EditMenu"},
        {"EditPreferences", "SetupMenu"},
        {"UntitledSeparator1", "EditMenu"},
        {"SetupAboutOstrel", "SetupMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* found = bar()._Lookup(QString::fromLatin1(c.name));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(MainMenuBar::Child(bar().Child(QString::fromLatin1(c.holder)), QString::fromLatin1(c.name)), found);
        for (const char* other : {"FileMenu", "EditMenu", "SetupMenu"})
            if (qstrcmp(other, c.holder) != 0)
                EXPECT_EQ(MainMenuBar::Child(bar().Child(QString::fromLatin1(other)), QString::fromLatin1(c.name)), nullptr);
    }
    EXPECT_EQ(bar()._Lookup("NoSuchItem"), nullptr);
    EXPECT_EQ(bar().Child("SetupNextFile"), nullptr);  // the bar's children are the menus
    EXPECT_EQ(bar()._Lookup("FileMenu"), bar().Child("FileMenu"));
}

TEST(MainMenuBar, SubmenuHolderIsTheSameItemBeforeAndAfterItsEntriesChange)
{
    QAction* before = FileSelectDemodFileDirectory();
    ASSERT_NE(before, nullptr);
    ASSERT_NE(before->menu(), nullptr);
    before->menu()->addAction("/data/demod");
    EXPECT_EQ(FileSelectDemodFileDirectory(), before);
    before->menu()->clear();
    EXPECT_EQ(FileSelectDemodFileDirectory(), before);
}

TEST(MainMenuBar, EveryWindowShowsTheSameMenusAndMarks)
{
    QMainWindow a, b;
    bar().installOn(a.menuBar());
    bar().installOn(b.menuBar());
    ASSERT_EQ(a.menuBar()->actions().size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.menuBar()->actions()[i], b.menuBar()->actions()[i]);
    QAction* mark = bar()._Lookup("SetupColorWaterfall");
    mark->setChecked(true);
    EXPECT_TRUE(MainMenuBar::Child(b.menuBar()->actions()[2], "SetupColorWaterfall")->isChecked());
    mark->setChecked(false);
    EXPECT_EQ(bar().menus().size(), 3);  // installing never adds menus
}

TEST(MainMenuBar, AFailedBuildThrowsAndLeavesTheSharedBarAlone)
{
    MainMenuBar* shared = MainMenuBar::instance();
    // An entry of a menu that was not added first.
    const std::vector<MenuItemRow> broken = {
        {"FileMenu", "FileMenu", "&File", "", MenuItemKind::Menu},
        {"EditMenu", "EditUndo", "&Undo", "Cmd+Z", MenuItemKind::Item},
    };
    EXPECT_THROW(MainMenuBar{broken}, std::runtime_error);
    EXPECT_EQ(MainMenuBar::instance(), shared);
}

TEST(Shortcuts, EveryNotationHasAKeyAndNoTwoShareOne)
{
    QList<QKeySequence> seen;
    for (const QString& notation : shortcuts::allBarNotations()) {
        SCOPED_TRACE(notation.toStdString());
        const QKeySequence key = shortcuts::keySequence(notation);
        EXPECT_FALSE(key.isEmpty());
        EXPECT_FALSE(seen.contains(key));
        seen.append(key);
    }
    EXPECT_EQ(seen.size(), 22);
    EXPECT_TRUE(shortcuts::keySequence("").isEmpty());
}

TEST(Shortcuts, TextFieldsKeepOnlyTheStandardEditingKeys)
{
    struct Case {
        const char* key;
        bool menuWins;
    };
    const Case cases[] = {
        {"Ctrl+E", true}, {"Ctrl+Shift+Z", true}, {"Ctrl+B", true}, {"Ctrl+N", true},
        {"Ctrl+Shift+B", true}, {"Ctrl+Shift+E", true}, {"Ctrl+Alt+0", true}, {"Ctrl+3", true},
        {"Ctrl+Q", true}, {"Ctrl+A", false}, {"Ctrl+C", false}, {"Ctrl+V", false},
        {"Ctrl+X", false}, {"Ctrl+Z", false}, {"Ctrl+4", false}, {"Ctrl+Alt+4", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortcuts::menuWinsOverTextField(QKeySequence(c.key)), c.menuWins) << c.key;
}
