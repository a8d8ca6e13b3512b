#include "menus/menudispatcher.h"

#include "platform/gui/menuhandlerhost.h"
#include "platform/sys/boundary.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

namespace {

// The standard editing items act on the focused line edit, as a text
// field's own keys do.
struct EditCommand {
    const char* itemName;
    void (*run)(QLineEdit&);
};

const EditCommand kEditCommands[] = {
    {"EditUndo", [](QLineEdit& f) { f.undo(); }},
    {"EditCut", [](QLineEdit& f) { f.cut(); }},
    {"EditCopy", [](QLineEdit& f) { f.copy(); }},
    {"EditPaste", [](QLineEdit& f) { f.paste(); }},
    {"EditClear", [](QLineEdit& f) { f.del(); }},
    {"EditSelectAll", [](QLineEdit& f) { f.selectAll(); }},
};

const EditCommand* editCommand(const QString& itemName)
{
    for (const EditCommand& c : kEditCommands)
        if (itemName == QLatin1String(c.itemName))
            return &c;
    return nullptr;
}

MenuHandlerHost* hostOf(QWidget* window)
{
    return window ? dynamic_cast<MenuHandlerHost*>(window->window()) : nullptr;
}

}

MenuDispatcher::MenuDispatcher()
    : quit_([] { QCoreApplication::quit(); })
    , activeWindow_([] { return QApplication::activeWindow(); })
{
}

MenuDispatcher::Route MenuDispatcher::dispatch(const QString& itemName)
{
    return dispatch(itemName, activeWindow_ ? activeWindow_() : nullptr);
}

MenuDispatcher::Route MenuDispatcher::dispatch(const QString& itemName, QWidget* activeWindow)
{
    Route r = Route::Nothing;
    const QByteArray where = "menu command " + itemName.toUtf8();
    boundary::guarded(where.constData(), [&] { r = route(itemName, activeWindow); });
    return r;
}

MenuDispatcher::Route MenuDispatcher::route(const QString& itemName, QWidget* activeWindow)
{
    if (itemName == QLatin1String("FileQuit")) {
        if (quit_)
            quit_();
        return Route::Quit;
    }
    if (MenuHandlerHost* window = hostOf(activeWindow); window && window->hasMenuHandler(itemName)
        && window->handleMenuItem(itemName))
        return Route::Window;
    if (appHost_ && appHost_->hasMenuHandler(itemName) && appHost_->handleMenuItem(itemName))
        return Route::Application;
    if (const EditCommand* edit = editCommand(itemName)) {
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            edit->run(*field);
            return Route::TextField;
        }
    }
    return Route::Nothing;
}

bool MenuDispatcher::wouldHandle(const QString& itemName) const
{
    if (itemName == QLatin1String("FileQuit"))
        return true;
    if (MenuHandlerHost* window = hostOf(activeWindow_ ? activeWindow_() : nullptr); window && window->hasMenuHandler(itemName))
        return true;
    if (appHost_ && appHost_->hasMenuHandler(itemName))
        return true;
    return editCommand(itemName) && qobject_cast<QLineEdit*>(QApplication::focusWidget());
}
