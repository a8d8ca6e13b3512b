#include "mainwindow/mainwindow.h"
#include "mainwindow/folderlistcommands.h"
#include "mainwindow/recordingfolderlist.h"

#include "mainwindow/form/mainwindowform.h"
#include "platform/gui/documentwindowlist.h"
#include "platform/gui/singlewindow.h"

#include "controls/controlkinds.h"

MainWindow::MainWindow()
{
    registerProgramControlKinds();
    addHandlers(*this, handlerTable());
}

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
    return documentWindowList("Untitled", 1200, 902, false);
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

// The window events are in mainwindow_lifecycle.cpp.
