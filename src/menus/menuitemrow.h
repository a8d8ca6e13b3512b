#pragma once
// One row of the menu bar's contents: which menu holds the item, its name,
// caption, shortcut (in the bar's own notation, "Cmd+Shift+Z") and class.
// A menu's own row has `menu` equal to its `name`.

enum class MenuItemKind {
    Menu,         // a top-level menu
    Item,         // a plain entry
    Submenu,      // an entry whose children are made at run time
    Quit,         // the quit entry: its own action quits
    About,        // the About entry (the application-menu kind elsewhere)
    Checkable,    // a plain entry that carries a check mark
};

struct MenuItemRow {
    const char* menu;      // "FileMenu", "EditMenu" or "SetupMenu"
    const char* name;      // the item's identity, unique in the bar
    const char* text;      // caption; "-" makes a separator
    const char* shortcut;  // nullptr: never assigned; "": assigned empty (no key)
    MenuItemKind kind;
};
