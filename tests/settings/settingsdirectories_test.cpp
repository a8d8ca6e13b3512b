// The Demod Directories list: its rows, the contextual menu a click builds,
// the three commands, the two refusals of "Set Path", and the main menu's
// "Select Demod File Directory" submenu following each change.
#include "settingsfixture.h"

#include "mainwindow/mainwindow.h"
#include "menus/mainmenubar.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

struct MenuItem {
    QString text;
    int64_t index;
    int64_t tag;  // -1 when the item carries none
    bool operator==(const MenuItem&) const = default;
};

QStringList submenuEntries()
{
    QStringList out;
    for (const QAction* a : FileSelectDemodFileDirectory()->menu()->actions())
        out.append(a->text());
    return out;
}

QStringList rowsOf(const XListBox& list)
{
    QStringList out;
    for (int64_t i = 0; i < list.listCount(); ++i)
        out.append(list.cell(i, 0));
    return out;
}

class SettingsDirectories : public SettingsTest {
protected:
    void TearDown() override
    {
        XListBox::setMenuPresenter(nullptr);
        app->saveDemodDirectories.clear();
        app->SetDemodDirectoryMenuItems();
        SettingsTest::TearDown();
    }

    XListBox& openList(const QStringList& saved)
    {
        app->saveDemodDirectories = saved;
        app->SetDemodDirectoryMenuItems();
        w = openSettings();
        w->TabPanel1().setValue(2);
        return w->Listbox1();
    }

    // A contextual click at `point` of the list's viewport: the items of the
    // menu shown, and `choose` (by caption) chosen when given.
    std::vector<MenuItem> contextClick(XListBox& list, QPoint point, const QString& choose = {})
    {
        std::vector<MenuItem> shown;
        XListBox::setMenuPresenter([&](QMenu& menu, const QPoint&) -> QAction* {
            QAction* chosen = nullptr;
            for (QAction* a : menu.actions()) {
                const QVariant tag = a->property("Tag");
                shown.push_back({a->text(), a->property("Index").toLongLong(), tag.isValid() ? tag.toLongLong() : -1});
                if (a->text() == choose)
                    chosen = a;
            }
            return chosen;
        });
        QContextMenuEvent e(QContextMenuEvent::Mouse, point, list.viewport()->mapToGlobal(point));
        QApplication::sendEvent(list.viewport(), &e);
        return shown;
    }
    QPoint onRow(const XListBox& list, int64_t row) const
    {
        return list.visualItemRect(list.topLevelItem(static_cast<int>(row))).center();
    }
    static QPoint belowTheRows() { return {20, 300}; }

    WindowPreferences* w = nullptr;
};

const MenuItem kAdd{"Add  Entry", 1, -1};
MenuItem setPath(int64_t row) { return {"Set Path", 3, row}; }
MenuItem deleteEntry(int64_t row) { return {"Delete  Entry", 2, row}; }

}  // namespace

TEST_F(SettingsDirectories, RowsShowEachEntryOrThePlaceholder)
{
    struct Case {
        QStringList saved;
        QStringList rows;
    };
    const Case cases[] = {
        {{}, {}},
        {{"", "a", "ab"}, {"Please set the path", "Please set the path", "ab"}},
        {{"/out/one", "", "/out/two"}, {"/out/one", "Please set the path", "/out/two"}},
    };
    for (const Case& c : cases) {
        XListBox& list = openList(c.saved);
        EXPECT_EQ(rowsOf(list), c.rows) << c.saved.join(',').toStdString();
        closeByUser(w);
    }
}

TEST_F(SettingsDirectories, TheMenuOffersRowCommandsOnlyOverARow)
{
    XListBox& empty = openList({});
    EXPECT_EQ(contextClick(empty, {20, 20}), std::vector<MenuItem>{kAdd});
    closeByUser(w);

    XListBox& list = openList({"/out/one", "", "/out/two"});
    EXPECT_EQ(contextClick(list, onRow(list, 1)), (std::vector<MenuItem>{kAdd, setPath(1), deleteEntry(1)}));
    EXPECT_EQ(contextClick(list, onRow(list, 2)), (std::vector<MenuItem>{kAdd, setPath(2), deleteEntry(2)}));
    EXPECT_EQ(contextClick(list, belowTheRows()), std::vector<MenuItem>{kAdd});
}

TEST_F(SettingsDirectories, AddAppendsAnEmptyEntryWhereverTheClickWas)
{
    XListBox& list = openList({"/out/one", "/out/two", "/out/three"});
    contextClick(list, onRow(list, 0), "Add  Entry");
    EXPECT_EQ(rowsOf(list), (QStringList{"/out/one", "/out/two", "/out/three", "Please set the path"}));
    EXPECT_EQ(app->saveDemodDirectories, (QStringList{"/out/one", "/out/two", "/out/three", ""}));
    EXPECT_EQ(submenuEntries(), (QStringList{"/out/one", "/out/two", "/out/three"}));
}

TEST_F(SettingsDirectories, DeleteRemovesTheRowAndItsEntryAndTheSubmenuFollows)
{
    struct Case {
        QStringList saved;
        int64_t row;
        QStringList left;
        QStringList submenu;
    };
    const Case cases[] = {
        {{"/out/one", "/out/two"}, 0, {"/out/two"}, {"/out/two"}},
        {{"/out/one"}, 0, {}, {}},
        {{"/out/one", "", "/out/two"}, 1, {"/out/one", "/out/two"}, {"/out/one", "/out/two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.join(',').toStdString());
        XListBox& list = openList(c.saved);
        contextClick(list, onRow(list, c.row), "Delete  Entry");
        EXPECT_EQ(app->saveDemodDirectories, c.left);
        EXPECT_EQ(list.listCount(), c.left.size());
        EXPECT_EQ(submenuEntries(), c.submenu);
        closeByUser(w);
    }
}

TEST_F(SettingsDirectories, SetPathStoresTheChosenFolderAndTheSubmenuFollows)
{
    QTemporaryDir folder;
    XListBox& list = openList({"/out/one", "", "/out/two"});
    dialogs.folderReplies.push_back(folder.path());
    contextClick(list, onRow(list, 1), "Set Path");
    const QString native = QDir::toNativeSeparators(folder.path());
    EXPECT_EQ(dialogs.folderRequests, 1);
    EXPECT_EQ(app->saveDemodDirectories, (QStringList{"/out/one", native, "/out/two"}));
    EXPECT_EQ(list.cell(1, 0), native);
    EXPECT_EQ(submenuEntries(), (QStringList{"/out/one", native, "/out/two"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(SettingsDirectories, SetPathCancelledChangesNothing)
{
    XListBox& list = openList({"/out/one", ""});
    dialogs.folderReplies.push_back(std::nullopt);
    contextClick(list, onRow(list, 1), "Set Path");
    EXPECT_EQ(app->saveDemodDirectories, (QStringList{"/out/one", ""}));
    EXPECT_EQ(rowsOf(list), (QStringList{"/out/one", "Please set the path"}));
    EXPECT_EQ(submenuEntries(), QStringList{"/out/one"});
}

// A path the file would cut, and a folder where nothing can be written, are
// refused with a message; the entry stays as it was.
TEST_F(SettingsDirectories, SetPathRefusesALongPathAndAFolderThatCannotBeWritten)
{
    QTemporaryDir base;
    QString longPath = base.path();
    while (longPath.toUtf8().size() <= 255)
        longPath += "/folder-with-a-long-name";
    ASSERT_TRUE(QDir().mkpath(longPath));
    struct Case {
        const char* name;
        QString folder;
        const char* says;
    };
    const Case cases[] = {
        {"path over 255 bytes", longPath, "too long"},
        {"folder gone", base.path() + "/gone", "cannot be written"},
        {"no files can be made there", "/proc", "cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XListBox& list = openList({"/out/one", ""});
        const int before = static_cast<int>(dialogs.messages().size());
        dialogs.folderReplies.push_back(c.folder);
        contextClick(list, onRow(list, 1), "Set Path");
        EXPECT_EQ(app->saveDemodDirectories, (QStringList{"/out/one", ""}));
        EXPECT_EQ(rowsOf(list), (QStringList{"/out/one", "Please set the path"}));
        ASSERT_EQ(dialogs.messages().size(), before + 1);
        EXPECT_TRUE(dialogs.messages().back().contains(c.says)) << dialogs.messages().back().toStdString();
        closeByUser(w);
    }
}

TEST_F(SettingsDirectories, RowCommandsOnARowThatIsGoneDoNothing)
{
    XListBox& list = openList({"/out/one", "/out/two"});
    QMenu base;
    for (int64_t row : {-1, 2, 99}) {
        for (int64_t command : {2, 3}) {
            QAction* item = base.addAction("x");
            item->setProperty("Index", QVariant::fromValue<qlonglong>(command));
            item->setProperty("Tag", QVariant::fromValue<qlonglong>(row));
            EXPECT_TRUE(w->Listbox1_ContextualMenuAction(list, item));
        }
    }
    for (int64_t command : {0, 4, 77}) {
        QAction* item = base.addAction("y");
        item->setProperty("Index", QVariant::fromValue<qlonglong>(command));
        EXPECT_TRUE(w->Listbox1_ContextualMenuAction(list, item));
    }
    EXPECT_EQ(dialogs.folderRequests, 0);
    EXPECT_EQ(app->saveDemodDirectories, (QStringList{"/out/one", "/out/two"}));
    EXPECT_EQ(list.listCount(), 2);
}

// The list's changes reach App at once, and a close stores nothing of it.
TEST_F(SettingsDirectories, ClosingTheWindowKeepsTheListsChanges)
{
    XListBox& list = openList({"/out/one"});
    contextClick(list, onRow(list, 0), "Delete  Entry");
    contextClick(list, belowTheRows(), "Add  Entry");
    closeByUser(w);
    EXPECT_EQ(app->saveDemodDirectories, QStringList{""});
    XListBox& again = openList(app->saveDemodDirectories);
    EXPECT_EQ(rowsOf(again), QStringList{"Please set the path"});
}

namespace {

// The submenu in the main window's own menu bar, as a user reaches it.
class SettingsDirectoriesInTheMenuBar : public SettingsDirectories {
protected:
    void SetUp() override
    {
        SettingsDirectories::SetUp();
        main = std::make_unique<MainWindow>();
        main->build();
        main->show();
    }
    void TearDown() override
    {
        closeMenus();
        main.reset();
        SettingsDirectories::TearDown();
    }

    // File opened from the bar, "Select Demod File Directory" chosen and
    // opened with the Right key; the submenu, left open.
    QMenu* openSubmenu()
    {
        QMenuBar* bar = main->menuBar();
        QAction* file = bar->actions().value(0);
        EXPECT_TRUE(file && file->menu() && file->menu()->objectName() == "FileMenu");
        bar->setActiveAction(file);
        file->menu()->setActiveAction(FileSelectDemodFileDirectory());
        QTest::keyClick(file->menu(), Qt::Key_Right);
        return FileSelectDemodFileDirectory()->menu();
    }
    static void closeMenus()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    // Shown on the screen: the menu's own window is up, not only the widget
    // marked visible.
    static bool onScreen(QMenu* menu)
    {
        return menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isVisible();
    }

    std::unique_ptr<MainWindow> main;
};

}  // namespace

// With no demod folder left (none saved, or the last one deleted) the user
// opens the empty submenu, then adds a folder on the tab: the submenu shows
// it at once, as it does for a second folder.
TEST_F(SettingsDirectoriesInTheMenuBar, AFolderAddedToAnEmptyListShowsInTheSubmenuAtOnce)
{
    QTemporaryDir folder;
    const QString native = QDir::toNativeSeparators(folder.path());
    struct Case {
        const char* name;
        QStringList saved;
        bool deleteTheOne;
    };
    const Case cases[] = {
        {"none saved", {}, false},
        {"the last one deleted", {"/out/one"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XListBox& list = openList(c.saved);
        if (c.deleteTheOne)
            contextClick(list, onRow(list, 0), "Delete  Entry");
        ASSERT_TRUE(submenuEntries().isEmpty());
        openSubmenu();
        closeMenus();

        contextClick(list, belowTheRows(), "Add  Entry");
        dialogs.folderReplies.push_back(folder.path());
        contextClick(list, onRow(list, 0), "Set Path");
        ASSERT_EQ(app->saveDemodDirectories, QStringList{native});

        QMenu* submenu = openSubmenu();
        EXPECT_EQ(submenuEntries(), QStringList{native});
        EXPECT_TRUE(onScreen(submenu)) << "the submenu holds the folder but does not show";
        EXPECT_GE(submenu->height(), submenu->actionGeometry(submenu->actions().value(0)).bottom());

        // A second folder shows beside it.
        contextClick(list, belowTheRows(), "Add  Entry");
        closeMenus();
        dialogs.folderReplies.push_back(folder.path());
        contextClick(list, onRow(list, 1), "Set Path");
        submenu = openSubmenu();
        EXPECT_EQ(submenuEntries(), (QStringList{native, native}));
        EXPECT_TRUE(onScreen(submenu));
        closeMenus();
        closeByUser(w);
    }
}
