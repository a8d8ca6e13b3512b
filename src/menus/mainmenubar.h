#pragma once
// The program's one menu bar: File, Edit and Setup, built once from
// mainMenuTable() and shared by every document window. Items are QActions
// named after the items (objectName); each top-level menu is a QMenu whose
// menuAction() carries the menu's name. A window shows the bar by
// installOn(its QMenuBar): the same three QMenus sit in every window's bar,
// so a change to an item (a check mark, the submenu's entries) shows in all.
//
// Every item but the menus, the separators and the submenu holder goes to
// dispatcher() when chosen. While a menu is open, its items show enabled
// only when the window in front, the application or a focused text field
// would take them.
#include "menus/menudispatcher.h"
#include "menus/menuitemrow.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class MenuShortcutFilter;

class MainMenuBar : public QObject {
    Q_OBJECT
public:
    // The shared bar; built on the first call. Only when the build has
    // completed is it kept, so a failed build leaves nothing behind and the
    // next call tries again. It lives until the program ends.
    static MainMenuBar* instance();

    // Builds a bar from `table` (File, Edit, Setup in that order); throws
    // std::runtime_error when an entry names a menu the bar does not hold.
    explicit MainMenuBar(const std::vector<MenuItemRow>& table);
    ~MainMenuBar() override;

    // The builders of the three menus, in the order the constructor calls them.
    void Untitled0();
    void Untitled1();
    void Untitled2();

    // The bar's direct child (a menu) of that name, or nullptr.
    QAction* Child(const QString& name) const;
    // The direct child of `item` (a menu or submenu) of that name, or nullptr.
    static QAction* Child(const QAction* item, const QString& name);
    // The item of that name anywhere in the bar, or nullptr.
    QAction* _Lookup(const QString& name) const;
    // The three menu items, in bar order.
    QList<QAction*> menus() const;

    // Puts the three menus into `bar` (a window's own QMenuBar).
    void installOn(QMenuBar* bar) const;

    MenuDispatcher& dispatcher() { return dispatcher_; }

    // The item's attributes as the table gave them.
    static MenuItemKind kind(const QAction* item);
    // The shortcut in the bar's notation ("Cmd+E"); empty when none.
    static QString shortcutText(const QAction* item);
    // False when the build never assigned a shortcut (separators, the submenu).
    static bool shortcutAssigned(const QAction* item);

private:
    void buildMenu(const char* menuName);
    void addEntry(const MenuItemRow& entry);
    QAction* makeItem(const MenuItemRow& entry, QMenu* parentMenu);
    void onTriggered(QAction* item);
    void showEnabledStates(QMenu* menu);
    static void enableAll(QMenu* menu);

    const std::vector<MenuItemRow>& table_;
    std::vector<std::unique_ptr<QMenu>> ownedMenus_;
    QList<QAction*> menuActions_;
    MenuDispatcher dispatcher_;
    std::unique_ptr<MenuShortcutFilter> shortcutFilter_;
};

// The holder of the "Select Demod File Directory" submenu, looked up by
// name in the shared bar at each call.
QAction* FileSelectDemodFileDirectory();
