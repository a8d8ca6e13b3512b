#include "menus/mainmenubar.h"

#include "platform/gui/menuitemsearch.h"
#include "menus/mainmenutable.h"
#include "menus/menushortcutfilter.h"
#include "menus/shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <stdexcept>

namespace {

const char kKindProperty[] = "kavlorMenuKind";
const char kShortcutProperty[] = "kavlorShortcut";

MainMenuBar* gShared = nullptr;

}

MainMenuBar* MainMenuBar::instance()
{
    if (!gShared) {
        auto bar = std::make_unique<MainMenuBar>(mainMenuTable());
        gShared = bar.release();
    }
    return gShared;
}

MainMenuBar::MainMenuBar(const std::vector<MenuItemRow>& table)
    : table_(table)
    , shortcutFilter_(std::make_unique<MenuShortcutFilter>())
{
    Untitled0();
    Untitled1();
    Untitled2();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(shortcutFilter_.get());
}

MainMenuBar::~MainMenuBar()
{
    if (gShared == this)
        gShared = nullptr;
}

void MainMenuBar::Untitled0() { buildMenu("FileMenu"); }
void MainMenuBar::Untitled1() { buildMenu("EditMenu"); }
void MainMenuBar::Untitled2() { buildMenu("SetupMenu"); }

void MainMenuBar::buildMenu(const char* menuName)
{
    for (const MenuItemRow& entry : table_)
        if (qstrcmp(entry.menu, menuName) == 0)
            addEntry(entry);
}

void MainMenuBar::addEntry(const MenuItemRow& entry)
{
    if (entry.kind == MenuItemKind::Menu) {
        ownedMenus_.push_back(std::make_unique<QMenu>(QString::fromUtf8(entry.text)));
        QMenu* menu = ownedMenus_.back().get();
        menuActions_.append(makeItem(entry, menu));
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { showEnabledStates(menu); });
        connect(menu, &QMenu::aboutToHide, this, [menu] { enableAll(menu); });
        return;
    }
    // The entry's menu is fetched from the bar afresh by name.
    QAction* menuItem = Child(QString::fromUtf8(entry.menu));
    if (!menuItem || !menuItem->menu())
        throw std::runtime_error(std::string("menu bar has no menu ") + entry.menu + " for " + entry.name);
    makeItem(entry, menuItem->menu());
}

QAction* MainMenuBar::makeItem(const MenuItemRow& entry, QMenu* parentMenu)
{
    const QString text = QString::fromUtf8(entry.text);
    QAction* item = nullptr;
    if (entry.kind == MenuItemKind::Menu) {
        item = parentMenu->menuAction();
        parentMenu->setObjectName(QString::fromUtf8(entry.name));
    } else if (entry.kind == MenuItemKind::Submenu) {
        QMenu* submenu = parentMenu->addMenu(text);
        // A submenu opened while it has no item pops up at 0x0 pixels, which
        // Qt marks as outside the window system's range; the mark outlives
        // the popup, so the menu never reaches the screen again, items added
        // later or not (the demod folders' submenu, opened once while empty,
        // stayed blank until a restart). At one pixel or more it stays a window.
        submenu->setMinimumSize(1, 1);
        item = submenu->menuAction();
    } else if (text == QLatin1String("-")) {
        item = parentMenu->addSeparator();
    } else {
        item = parentMenu->addAction(text);
    }
    item->setObjectName(QString::fromUtf8(entry.name));
    // A separator's "-" only says what the entry is; as its text it would be
    // drawn at the line's left end.
    if (!item->isSeparator())
        item->setText(text);
    item->setVisible(true);
    item->setProperty(kKindProperty, static_cast<int>(entry.kind));
    if (entry.shortcut) {
        const QString notation = QString::fromUtf8(entry.shortcut);
        item->setProperty(kShortcutProperty, notation);
        item->setShortcut(shortcuts::keySequence(notation));
    }
    if (entry.kind == MenuItemKind::Quit) {
        // Quitting works from every window, also those without a menu bar.
        item->setShortcutContext(Qt::ApplicationShortcut);
        item->setMenuRole(QAction::QuitRole);
    }
    if (entry.kind == MenuItemKind::About)
        item->setMenuRole(QAction::AboutRole);
    if (entry.kind == MenuItemKind::Checkable)
        item->setCheckable(true);
    const bool chosenByUser = entry.kind != MenuItemKind::Menu && entry.kind != MenuItemKind::Submenu && !item->isSeparator();
    if (chosenByUser)
        connect(item, &QAction::triggered, this, [this, item] { onTriggered(item); });
    return item;
}

void MainMenuBar::showEnabledStates(QMenu* menu)
{
    // An item shows enabled while something would take it in the window in
    // front; the rest are greyed for as long as the menu is open.
    for (QAction* item : menu->actions())
        if (!item->isSeparator() && !item->menu())
            item->setEnabled(dispatcher_.wouldHandle(item->objectName()));
}

void MainMenuBar::enableAll(QMenu* menu)
{
    // Shortcuts go to the dispatcher, which finds the handler of the moment
    // itself, so no item stays disabled once its menu is closed.
    for (QAction* item : menu->actions())
        item->setEnabled(true);
}

void MainMenuBar::onTriggered(QAction* item)
{
    // Qt has already flipped a checkable item's mark; put it back, so the
    // handler reads the mark as it was before this choice (and sets it).
    if (item->isCheckable())
        item->setChecked(!item->isChecked());
    dispatcher_.dispatch(item->objectName());
}

QAction* MainMenuBar::Child(const QString& name) const
{
    for (QAction* menu : menuActions_)
        if (menu->objectName() == name)
            return menu;
    return nullptr;
}

QAction* MainMenuBar::Child(const QAction* item, const QString& name)
{
    if (!item || !item->menu())
        return nullptr;
    for (QAction* child : item->menu()->actions())
        if (child->objectName() == name)
            return child;
    return nullptr;
}

QAction* MainMenuBar::_Lookup(const QString& name) const
{
    return findMenuItem(menuActions_, name);
}

QList<QAction*> MainMenuBar::menus() const
{
    return menuActions_;
}

void MainMenuBar::installOn(QMenuBar* bar) const
{
    for (QAction* menu : menuActions_)
        bar->addMenu(menu->menu());
}

MenuItemKind MainMenuBar::kind(const QAction* item)
{
    return static_cast<MenuItemKind>(item->property(kKindProperty).toInt());
}

QString MainMenuBar::shortcutText(const QAction* item)
{
    return item->property(kShortcutProperty).toString();
}

bool MainMenuBar::shortcutAssigned(const QAction* item)
{
    return item->property(kShortcutProperty).isValid();
}

QAction* FileSelectDemodFileDirectory()
{
    return MainMenuBar::instance()->_Lookup(QStringLiteral("FileSelectDemodFileDirectory"));
}
