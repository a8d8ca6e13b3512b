#include "chain/filechainwindow.h"

#include "platform/gui/documentwindowlist.h"
#include "platform/gui/singlewindow.h"

FileChainWindow* FileChainWindow::instance()
{
    return SingleWindow<FileChainWindow>::get();
}

FileChainWindow* FileChainWindow::existing()
{
    return SingleWindow<FileChainWindow>::existing();
}

std::string FileChainWindow::windowPropertyList()
{
    return documentWindowList("Chain Recording Files", 880, 480, true);
}

void FileChainWindow::Layout()
{
    installSharedMenuBar();
    applyWindowProperties(windowPropertyList());
}
