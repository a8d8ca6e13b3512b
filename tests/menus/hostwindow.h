#pragma once
// A document window with menu handlers registered by name, as the program's
// windows register theirs; it records every item it was asked to handle.
#include "platform/gui/menuhandlerhost.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <functional>

class HostWindow : public QMainWindow, public MenuHandlerHost {
public:
    void bind(const QString& name, std::function<bool()> handler) { handlers.insert(name, std::move(handler)); }
    bool handleMenuItem(const QString& name) override
    {
        handled.append(name);
        return handlers.value(name)();
    }
    bool hasMenuHandler(const QString& name) const override { return handlers.contains(name); }

    QHash<QString, std::function<bool()>> handlers;
    QStringList handled;
};

// The application's handlers, as App registers its five.
class HostApp : public MenuHandlerHost {
public:
    bool handleMenuItem(const QString& name) override
    {
        handled.append(name);
        return handlers.value(name)();
    }
    bool hasMenuHandler(const QString& name) const override { return handlers.contains(name); }

    QHash<QString, std::function<bool()>> handlers;
    QStringList handled;
};
