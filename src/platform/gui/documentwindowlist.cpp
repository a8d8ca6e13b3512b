#include "platform/gui/documentwindowlist.h"

#include "platform/gui/formdescription.h"

std::string documentWindowList(const std::string& title, int width, int height, bool hasCloseButton)
{
    return PropertyListWriter()
        .integer("Width", width)
        .integer("Height", height)
        .integer("MinimumWidth", 64)
        .integer("MinimumHeight", 64)
        .integer("MaximumWidth", 32000)
        .integer("MaximumHeight", 32000)
        .integer("Type", 0)
        .string("Title", title)
        .boolean("HasCloseButton", hasCloseButton)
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
