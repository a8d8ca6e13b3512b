#include "chain/filechainwindow.h"

#include "platform/gui/formdescription.h"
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
    return PropertyListWriter()
        .integer("Width", 880)
        .integer("Height", 480)
        .integer("MinimumWidth", 64)
        .integer("MinimumHeight", 64)
        .integer("MaximumWidth", 32000)
        .integer("MaximumHeight", 32000)
        .integer("Type", 0)
        .string("Title", "Chain Recording Files")
        .boolean("HasCloseButton", true)
        .boolean("HasMaximizeButton", true)
        .boolean("HasMinimizeButton", true)
        .boolean("HasFullScreenButton", false)
        .boolean("Resizeable", true)
        .boolean("Composite", false)
        .integer("MacProcID", 0)
        .boolean("FullScreen", false)
        .integer("DefaultLocation", 0)
        .boolean("Visible", true)
        .boolean("HasBackgroundColor", false)
        .color("BackgroundColor", 0x00FFFFFF)
        .boolean("MenuBarVisible", true)
        .boolean("LiveResize", true)
        .bytes();
}

void FileChainWindow::Layout()
{
    installSharedMenuBar();
    applyWindowProperties(windowPropertyList());
}
