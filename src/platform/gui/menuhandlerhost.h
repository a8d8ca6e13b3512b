#pragma once
// Something that menu items can be dispatched to: a document window or the
// application object. The menu dispatcher offers a chosen item (by its name)
// to the active window first, then to the application.
#include <QString>

class MenuHandlerHost {
public:
    virtual ~MenuHandlerHost() = default;
    // Runs the handler registered under `itemName`; false when there is none
    // (the dispatcher then tries the next host).
    virtual bool handleMenuItem(const QString& itemName) = 0;
    // Whether a handler is registered (used to enable items).
    virtual bool hasMenuHandler(const QString& itemName) const = 0;
};
