#pragma once
// The single instance of a window class, made and built on first use. A
// closed window no longer counts: the next get() makes a new one. Tool
// windows free themselves on close (Qt::WA_DeleteOnClose); the QPointer
// then forgets them. A window whose build fails is deleted and the failure
// passes to the caller.
//
//   MainWindow* w = SingleWindow<MainWindow>::get();
#include "platform/gui/kwindow.h"

#include <QPointer>

template <class W>
class SingleWindow {
public:
    static W* get()
    {
        if (W* w = existing())
            return w;
        auto* w = new W;
        try {
            instance() = w;
            w->build();
        } catch (...) {
            instance() = nullptr;
            delete w;
            throw;
        }
        return w;
    }

    // The open instance, or null; never makes one.
    static W* existing()
    {
        W* w = instance().data();
        return w && !w->isClosed() ? w : nullptr;
    }

private:
    static QPointer<W>& instance()
    {
        static QPointer<W> w;
        return w;
    }
};
