#pragma once
// The Chain Files window ("Chain Recording Files"): where the user picks the
// recordings to chain and hands the chain to the main window. The
// application has at most one, made on first use; it is shown without being
// modal, so the main window stays usable.
#include "platform/gui/kwindow.h"

#include <string>

class FileChainWindow : public KWindow {
    Q_OBJECT
public:
    // The open window, made and built on first use.
    static FileChainWindow* instance();
    // The open window, or null; never makes one.
    static FileChainWindow* existing();

    static std::string windowPropertyList();

protected:
    void Layout() override;
};
