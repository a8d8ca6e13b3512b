#include "mainwindow/mainwindow.h"

#include "mainwindow/form/mainwindowform.h"
#include "platform/gui/singlewindow.h"

#include "controls/controlkinds.h"

MainWindow::MainWindow()
{
    registerProgramControlKinds();
    addHandlers(*this, handlerTable());
}

MainWindow::~MainWindow() = default;

MainWindow* MainWindow::instance()
{
    return SingleWindow<MainWindow>::get();
}

MainWindow* MainWindow::existing()
{
    return SingleWindow<MainWindow>::existing();
}

std::string MainWindow::windowPropertyList()
{
    return PropertyListWriter()
        .integer("Width", 1200)
        .integer("Height", 902)
        .integer("MinimumWidth", 64)
        .integer("MinimumHeight", 64)
        .integer("MaximumWidth", 32000)
        .integer("MaximumHeight", 32000)
        .integer("Type", 0)
        .string("Title", "Untitled")
        .boolean("HasCloseButton", false)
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

void MainWindow::Layout()
{
    installSharedMenuBar();
    applyWindowProperties(windowPropertyList());
}

void MainWindow::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
}

void MainWindow::_CreateControls0()
{
    createGroup(mainwindowform::group0());
}

void MainWindow::_CreateControls1()
{
    createGroup(mainwindowform::group1());
}

void MainWindow::_CreateControls2()
{
    createGroup(mainwindowform::group2());
}

void MainWindow::Event_Open() {}

bool MainWindow::Event_CancelClose(bool)
{
    return false;
}

void MainWindow::Event_Moved() {}

void MainWindow::Event_Resized() {}
