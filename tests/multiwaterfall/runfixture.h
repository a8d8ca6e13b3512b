#pragma once
// What the multi-file run tests share: an application with fake dialogs,
// Documents in the test's own folder, the settings of a quick run (FFT 1024,
// 256 columns, one line a second, grey colours so the strongest bin is the
// brightest pixel), and recordings with a carrier 20 kHz above the centre.
#include "app/app.h"
#include "dsp/solkatcalls.h"
#include "dsp/waterfallowner.h"
#include "multiwaterfall/cancelledruns.h"
#include "multiwaterfall/multifilewaterfallwindow.h"
#include "support/documentsin.h"
#include "support/fakedialogs.h"
#include "support/startedapp.h"
#include "testgen/formatwriter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class MultiWaterfallRunFixture : public ::testing::Test {
protected:
    static constexpr int64_t k10h = 1700042400;  // 2023-11-15 10:00:00 UTC

    FakeDialogs dialogs{false};
    std::unique_ptr<App> app;
    QTemporaryDir tmp;
    DocumentsIn documents{tmp.path()};
    std::filesystem::path folder{(tmp.path() + "/recordings").toStdString()};
    QString png{tmp.path() + "/Documents/waterfall.png"};

    void SetUp() override
    {
        app = startedApp(dialogs);
        Dialogs::install(&dialogs);
        app->multifileWaterfallFftLengthIndex = 0;  // 1024
        app->multifileWaterfallMinDb = -120;
        app->multifileWaterfallMaxDb = -40;
        app->multifileWaterfallWidth = 256;
        app->multifileWaterfallSecsPerLine = 1;
        dsp::set_color_mode(0);
    }
    void TearDown() override
    {
        if (MultiFileWaterfallWindow* w = MultiFileWaterfallWindow::existing())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // No cancelled run of this test holds a share of the claim into the next.
        multiwaterfall::CancelledRuns::instance().endAll();
        Dialogs::install(nullptr);
        dsp::WaterfallOwner::instance().resetForTesting();
    }
    // Perseus takes 125 kHz at least; minutes of recording in a few MB are
    // ELAD at 8 kHz.
    QString recording(const std::string& name, int64_t start, double seconds, const char* format = "perseus",
                      uint32_t rate = 125000)
    {
        testgen::RecordingParams p;
        p.format = format;
        p.fileName = name;
        p.startUnix = start;
        p.seconds = seconds;
        p.sampleRate = rate;
        p.centerFreqHz = 7100000;
        p.signal.offsetHz = 20000;
        p.signal.noiseRms = 0.001;
        return QString::fromStdString(testgen::writeRecording(p, folder).path.string());
    }
    // The window with `files` added through Add Files.
    MultiFileWaterfallWindow& windowWith(const QStringList& files)
    {
        MultiFileWaterfallWindow& w = *MultiFileWaterfallWindow::instance();
        dialogs.openFilesReplies.push_back(files);
        w.PushButtonAddFiles_Action();
        return w;
    }
};
