#pragma once
// Runs the main window's 250 ms tick until the waterfall load in progress has
// been handed over; true when it was (or none ran). Gives up after five
// minutes, which only keeps a load that never ends from hanging the suite: a
// loaded machine takes longer than a quiet one, never that long.
#include "mainwindow/mainwindow.h"

#include <QElapsedTimer>
#include <QTest>

inline bool finishMainWindowLoad(MainWindow& w)
{
    QElapsedTimer clock;
    clock.start();
    while (w.recordingProcessWaterfallThread && clock.elapsed() < 300000) {
        QTest::qWait(5);
        w.Timer1_Action();
    }
    return !w.recordingProcessWaterfallThread;
}
