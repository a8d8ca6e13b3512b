#pragma once
// Runs the main window's 250 ms tick until the waterfall load in progress has
// been handed over, for at most about 15 s; true when it was (or none ran).
#include "mainwindow/mainwindow.h"

#include <QTest>

inline bool finishMainWindowLoad(MainWindow& w)
{
    for (int i = 0; i < 3000 && w.recordingProcessWaterfallThread; ++i) {
        QTest::qWait(5);
        w.Timer1_Action();
    }
    return !w.recordingProcessWaterfallThread;
}
