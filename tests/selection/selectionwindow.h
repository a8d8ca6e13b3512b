#pragma once
// The real main window for the selection handlers' tests: a recording's
// header fields, a waterfall picture of some rows and a filled dB buffer put
// straight into the window, as a finished load leaves them.
#include "app/app.h"
#include "mainwindow/mainwindow.h"
#include "platform/gui/inputmodifiers.h"
#include "platform/sys/monotonicclock.h"
#include "recording/recordingfileclass.h"
#include "support/fakedialogs.h"
#include "support/startedapp.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

class SelectionWindow : public ::testing::Test {
protected:
    FakeDialogs dialogs{false};
    std::unique_ptr<App> app;
    std::unique_ptr<MainWindow> w;
    double now = 1000.0;

    void SetUp() override
    {
        app = startedApp(dialogs);
        w = std::make_unique<MainWindow>();
        w->build();
        setMonotonicClockForTesting([this] { return now; });
        InputModifiers::record(Qt::NoModifier);
        ASSERT_EQ(w->CanvasWaterfall().width(), 736);
        ASSERT_EQ(w->CanvasWaterfall().height(), 771);
    }
    void TearDown() override
    {
        setMonotonicClockForTesting({});
        InputModifiers::record(Qt::NoModifier);
        w.reset();
        app.reset();
    }

    // A recording of `seconds` rows at 7100 kHz; x = 368 is 7100 kHz with a
    // band of 250 kHz.
    void recording(uint64_t seconds, uint64_t bandwidth = 250000, uint64_t center = 7100000)
    {
        auto r = std::make_shared<RecordingFileClass>();
        r->numberSeconds = seconds;
        r->Bandwidth = bandwidth;
        r->CenterFreq = center;
        r->dt1 = PlatformDate::fromUnix(1700000000);  // 2023-11-14 22:13:20
        w->currentRecordingFile = r;
    }
    // The picture of the recording on display, with the scroll range the
    // waterfall sets for it, scrolled to `scroll` when it is taller than the canvas.
    void picture(int64_t scroll = 0)
    {
        const auto rows = static_cast<int>(std::max<uint64_t>(w->currentRecordingFile->numberSeconds, 10));
        w->waterfallPicture = std::make_shared<QImage>(2048, rows, QImage::Format_RGB32);
        const int64_t max = rows - w->CanvasWaterfall().height();
        w->ScrollBarVertical().setMaximum64(max);
        w->ScrollBarVertical().setValue64(max < 0 ? max : scroll);
    }
    // dB values of the recording on display: -90 with -60 on lines first .. last.
    void dbValues(int64_t first, int64_t last)
    {
        const auto lines = static_cast<int64_t>(w->currentRecordingFile->numberSeconds);
        w->dbBuffer = ZeroedFloats(static_cast<size_t>(lines * 2048));
        std::fill_n(w->dbBuffer.data(), w->dbBuffer.size(), -90.0f);
        for (int64_t l = first; l <= last && l < lines; ++l)
            std::fill_n(w->dbBuffer.data() + l * 2048, 2048, -60.0f);
        w->dbBufferRecording = w->currentRecordingFile;
    }
    void fields(const char* lo, const char* hi, const char* s0, const char* s1)
    {
        w->TextFieldDemodStart().setText(lo);
        w->TextFieldDemodEnd().setText(hi);
        w->TextFieldSecStart().setText(s0);
        w->TextFieldSecEnd().setText(s1);
    }
    // The four selection fields as one text: "low high | start end".
    std::string selection() const
    {
        return (w->TextFieldDemodStart().text() + " " + w->TextFieldDemodEnd().text() + " | " +
                w->TextFieldSecStart().text() + " " + w->TextFieldSecEnd().text())
            .toStdString();
    }
    void nearest(const char* row)
    {
        for (int64_t i = 0; i < w->PopupMenuNearestkHz().listCount(); ++i)
            if (w->PopupMenuNearestkHz().rowText(i) == row)
                w->PopupMenuNearestkHz().setListIndex(i);
    }
    void mode(const char* row)
    {
        for (int64_t i = 0; i < w->PopupMenuMode().listCount(); ++i)
            if (w->PopupMenuMode().rowText(i) == row)
                w->PopupMenuMode().setListIndex(i);
    }
};
