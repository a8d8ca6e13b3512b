// The main window's menu wiring: 31 items of the shared menu bar, each bound
// by name to the window's method "_<item>_Action", registered in this order.
#include "mainwindow/mainwindow.h"

#include <array>

const std::array<MainWindow::MenuBinding, 31>& MainWindow::menuBindings()
{
    static const std::array<MenuBinding, 31> bindings{{
        {"FileSetRecordingFolder", &MainWindow::_FileSetRecordingFolder_Action},
        {"SetupColorWaterfall", &MainWindow::_SetupColorWaterfall_Action},
        {"SetupRefreshFileList", &MainWindow::_SetupRefreshFileList_Action},
        {"SetupZeroBeginning", &MainWindow::_SetupZeroBeginning_Action},
        {"SetupMaximumEndTime", &MainWindow::_SetupMaximumEndTime_Action},
        {"SetupZeroFrequencykHz", &MainWindow::_SetupZeroFrequencykHz_Action},
        {"SetupScrolltoEndofRecordingFiles", &MainWindow::_SetupScrolltoEndofRecordingFiles_Action},
        {"SetupNextFile", &MainWindow::_SetupNextFile_Action},
        {"SetupChainFiles", &MainWindow::_SetupChainFiles_Action},
        {"SetupUnlockUI", &MainWindow::_SetupUnlockUI_Action},
        {"FileSetDemodFileDirectory", &MainWindow::_FileSetDemodFileDirectory_Action},
        {"EditAutoSetdBSliders", &MainWindow::_EditAutoSetdBSliders_Action},
        {"EditShiftDemodFreqDown01kHz", &MainWindow::_EditShiftDemodFreqDown01kHz_Action},
        {"EditShiftDemodFreqDown05kHz", &MainWindow::_EditShiftDemodFreqDown05kHz_Action},
        {"EditShiftDemodFreqDown1kHz", &MainWindow::_EditShiftDemodFreqDown1kHz_Action},
        {"EditShiftDemodFreqUp01kHz", &MainWindow::_EditShiftDemodFreqUp01kHz_Action},
        {"EditShiftDemodFreqUp05kHz", &MainWindow::_EditShiftDemodFreqUp05kHz_Action},
        {"EditShiftDemodFreqUp1kHz", &MainWindow::_EditShiftDemodFreqUp1kHz_Action},
        {"EditShiftDemodFreqDown5kHz", &MainWindow::_EditShiftDemodFreqDown5kHz_Action},
        {"EditShiftDemodFreqDown10kHz", &MainWindow::_EditShiftDemodFreqDown10kHz_Action},
        {"EditShiftDemodFreqUp5kHz", &MainWindow::_EditShiftDemodFreqUp5kHz_Action},
        {"EditShiftDemodFreqUp10kHz", &MainWindow::_EditShiftDemodFreqUp10kHz_Action},
        {"EditSetBandwidthTo1kHz", &MainWindow::_EditSetBandwidthTo1kHz_Action},
        {"EditSetBandwidthTo2kHz", &MainWindow::_EditSetBandwidthTo2kHz_Action},
        {"EditSetBandwidthTo3kHz", &MainWindow::_EditSetBandwidthTo3kHz_Action},
        {"EditSetBandwidthTo4kHz", &MainWindow::_EditSetBandwidthTo4kHz_Action},
        {"EditSetBandwidthTo5kHz", &MainWindow::_EditSetBandwidthTo5kHz_Action},
        {"EditSetBandwidthTo15kHz", &MainWindow::_EditSetBandwidthTo15kHz_Action},
        {"EditSetBandwidthTo25kHz", &MainWindow::_EditSetBandwidthTo25kHz_Action},
        {"EditSetBandwidthTo35kHz", &MainWindow::_EditSetBandwidthTo35kHz_Action},
        {"EditSetBandwidthTo45kHz", &MainWindow::_EditSetBandwidthTo45kHz_Action},
    }};
    return bindings;
}

void MainWindow::AddMenuHandlers()
{
    for (const MenuBinding& b : menuBindings()) {
        const auto action = b.action;
        addMenuHandler(QString::fromLatin1(b.item), [this, action] { return (this->*action)(); });
    }
}

