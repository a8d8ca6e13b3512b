// The main window's waterfall against recorded library calls: a chain load
// (picture, FFT set-up, feeder), the 250 ms tick's titles, lock and hand-over,
// the dB copy and "Auto Set dB Sliders", the paint rendered into an image,
// and the carrier strip's handlers.
#include "app/app.h"
#include "chain/filechainclass.h"
#include "dsp/waterfallowner.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/processrecordingfilewaterfallthread.h"
#include "recording/recordingfileclass.h"
#include "support/fakedialogs.h"
#include "support/waterfallcallrecorder.h"
#include "waterfall/builtwindowfixture.h"
#include "testgen/formatwriter.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>

namespace {

class WaterfallWindow : public BuiltWindowFixture<> {
protected:
    WaterfallCallRecorder lib;

    std::filesystem::path member(double seconds)
    {
        testgen::RecordingParams p;
        p.format = "sdrsharp";
        p.sampleRate = 1000;
        p.seconds = seconds;
        p.startUnix += 3600 * count_;
        return testgen::writeRecording(p, tmp.path().toStdString() + "/m" + std::to_string(count_++)).path;
    }

    // A chain master of `seconds` over `members`, made current.
    void chainOf(std::vector<std::filesystem::path> members, uint64_t seconds)
    {
        auto m = std::make_shared<RecordingFileClass>();
        m->chain = std::make_shared<FileChainClass>();
        for (auto& f : members) {
            auto c = std::make_shared<ChainFilesClass>();
            c->file = f;
            m->chain->files.push_back(c);
        }
        m->file = members.empty() ? std::filesystem::path() : members.front();
        m->samples_per_sec = 1000;
        m->bits_per_sample = 16;
        m->avg_bytes_per_sec = 4000;
        m->numberSeconds = seconds;
        m->CenterFreq = 7100000;
        m->Bandwidth = 1000;
        m->formatName = "SDR#";
        w->currentRecordingFile = m;
    }

    void waitForFeeder()
    {
        while (w->recordingProcessWaterfallThread && !w->recordingProcessWaterfallThread->done.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    int count_ = 0;
};

TEST_F(WaterfallWindow, AChainLoadHandsPictureAndFftToTheLibraryThenFeeds)
{
    chainOf({member(2), member(2)}, 4);
    w->TextFieldMinDb().setText("-120");
    w->TextFieldMaxDb().setText("-30");
    lib.clear();
    w->ShowChainFile();
    ASSERT_TRUE(w->recordingProcessWaterfallThread);
    ASSERT_EQ(lib.bitmaps.size(), 1u);
    const auto& b = lib.bitmaps[0];
    EXPECT_EQ(b.width, 2048);
    EXPECT_EQ(b.height, 4);
    EXPECT_EQ(b.rowBytes, 8192);
    EXPECT_EQ(b.pixelBytes, 4);
    EXPECT_EQ(b.bandwidthHz, 1000);
    EXPECT_EQ(b.minDb, -120);
    EXPECT_EQ(b.maxDb, -30);
    EXPECT_EQ(b.row0, static_cast<const void*>(w->waterfallPicture->constBits()));
    ASSERT_EQ(lib.fftSetUps.size(), 1u);
    EXPECT_EQ(lib.fftSetUps[0].sampleRate, 1000);
    EXPECT_EQ(lib.sampleEncodings, std::vector<int64_t>{0});
    // A second load while this one runs changes nothing.
    w->ShowChainFile();
    EXPECT_EQ(lib.bitmaps.size(), 1u);
    waitForFeeder();
    EXPECT_EQ(lib.blocks.size(), 4u);
    // The picture starts black.
    for (int y = 0; y < w->waterfallPicture->height(); ++y)
        EXPECT_EQ(w->waterfallPicture->pixel(100, y) & 0xFFFFFF, 0u);
}

TEST_F(WaterfallWindow, TheTickHandsOverOnlyACompletionOfAnEndedFeeder)
{
    chainOf({member(2)}, 2);
    w->CheckBoxPlayNextFile().setValue(false);
    lib.completions = {1};  // a report that belongs to no run of this load
    w->ShowChainFile();
    w->Timer1_Action();
    // The load is still attached whether or not its feeder had ended: a
    // feeder that had not ended stays; one that had is handed over.
    waitForFeeder();
    lib.completions = {1};
    w->Timer1_Action();
    EXPECT_FALSE(w->recordingProcessWaterfallThread);
    EXPECT_FALSE(w->preventUiStuff);
    EXPECT_EQ(w->Label1z().text(), "UI Unlocked");
    EXPECT_TRUE(w->windowTitle().endsWith(" - Center: 7.100 MHz  - Rate: 1.0 kHz - 2 seconds - Format: SDR#"))
        << w->windowTitle().toStdString();
    EXPECT_EQ(dsp::WaterfallOwner::instance().holder(), dsp::WaterfallUser::None);
    EXPECT_GE(lib.count("CopyWaterfallDbBuffer"), 1u);
}

// The chain window may install another recording while a load runs: the dB
// copy still holds the loaded recording's rows and says so, so hover and the
// signal finder never read its levels with the new recording's times.
TEST_F(WaterfallWindow, TheDbCopyBelongsToTheRecordingTheLoadRead)
{
    chainOf({member(2), member(2)}, 4);
    const std::shared_ptr<RecordingFileClass> loaded = w->currentRecordingFile;
    w->CheckBoxPlayNextFile().setValue(false);
    w->ShowChainFile();
    ASSERT_TRUE(w->recordingProcessWaterfallThread);
    chainOf({member(3), member(4)}, 7);  // installed as the chain window does, mid-load
    const std::shared_ptr<RecordingFileClass> installed = w->currentRecordingFile;
    waitForFeeder();
    lib.completions = {1};
    w->Timer1_Action();
    EXPECT_FALSE(w->recordingProcessWaterfallThread);
    ASSERT_EQ(lib.dbCopies.size(), 1u);
    EXPECT_EQ(lib.dbCopies[0].rows, 4);
    EXPECT_EQ(w->dbBuffer.size(), 4u * 2048);
    EXPECT_EQ(w->dbBufferRecording.lock(), loaded);
    EXPECT_NE(w->dbBufferRecording.lock(), installed);
}

TEST_F(WaterfallWindow, AMultiFileCompletionIsOnlyFlaggedForThatWindow)
{
    ASSERT_TRUE(dsp::WaterfallOwner::instance().claim(dsp::WaterfallUser::MultiFileRun));
    app->waterFallTaskIsDone = false;
    lib.completions = {1};
    w->Timer1_Action();
    EXPECT_TRUE(app->waterFallTaskIsDone);
    EXPECT_FALSE(w->waterFallTaskIsDone);
    EXPECT_EQ(lib.count("CopyWaterfallDbBuffer"), 0u);
    // And a main-window load is refused while it runs.
    chainOf({member(1)}, 1);
    w->ShowChainFile();
    EXPECT_FALSE(w->recordingProcessWaterfallThread);
}

TEST_F(WaterfallWindow, CopyDbValuesAndAutoSetSliders)
{
    chainOf({}, 3);
    lib.dbCountsToReturn[256 - 120] = 5;
    lib.dbCountsToReturn[256 - 110] = 95;
    lib.dbCountsToReturn[256 - 60] = 900;
    lib.dbTotal = 1000;
    lib.dbValueToReturn = -77;
    w->CopyDbValues(w->currentRecordingFile);
    ASSERT_EQ(w->dbBuffer.size(), 3u * 2048);
    EXPECT_EQ(w->dbBuffer[3 * 2048 - 1], -77);
    ASSERT_EQ(lib.dbCopies.size(), 1u);
    EXPECT_EQ(lib.dbCopies[0].rows, 3);
    EXPECT_EQ(w->autoSetMinDb, -120);
    EXPECT_EQ(w->autoSetMaxDb, -60);
    EXPECT_TRUE(w->_EditAutoSetdBSliders_Action());
    EXPECT_EQ(w->TextFieldMinDb().text(), "-120");
    EXPECT_EQ(w->TextFieldMaxDb().text(), "-60");
}

// A 10-row picture on a taller canvas sits at the bottom; the outline of
// seconds 0 to 5 starts at the picture's top; a one-column carrier survives
// the narrowing of 2048 columns to the canvas.
TEST_F(WaterfallWindow, PaintPlacesPictureAndSelection)
{
    chainOf({}, 0);
    ASSERT_TRUE(w->CreateBitmapPicture(2048, 0, 8192, 1000));
    // Draw a bright column into the picture as libsolkat would.
    auto* pixels = const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(w->waterfallPicture->constBits()));
    for (int y = 0; y < 10; ++y)
        pixels[y * 2048 + 1024] = 0xFFFFFFFF;
    w->TextFieldSecStart().setText("0");
    w->TextFieldSecEnd().setText("5");
    w->TextFieldDemodStart().setText("7100.1");
    w->TextFieldDemodEnd().setText("7100.3");
    const int canvasW = w->CanvasWaterfall().width();
    QImage canvas(canvasW, 771, QImage::Format_RGB32);
    canvas.fill(Qt::darkBlue);
    {
        QPainter g(&canvas);
        w->CanvasWaterfall_Paint(g);
    }
    EXPECT_EQ(w->mouseStartTime, 0);
    EXPECT_EQ(w->mouseEndTime, 5);
    EXPECT_EQ(canvas.pixelColor(0, 760), QColor(Qt::darkBlue));  // above the picture
    EXPECT_EQ(canvas.pixelColor(0, 770), QColor(Qt::black));
    // The carrier's column, scaled, is still lit in the rows under no outline.
    const int carrierX = canvasW / 2;
    int brightest = 0;
    for (int x = carrierX - 2; x <= carrierX + 2; ++x)
        brightest = std::max(brightest, qGray(canvas.pixel(x, 768)));
    EXPECT_GT(brightest, 40);
    // Outline: 0.1 kHz right of the left edge (7099.5 kHz) at 1 kHz over the canvas width.
    const int x1 = static_cast<int>(0.6 / (1.0 / canvasW));
    EXPECT_EQ(canvas.pixelColor(x1, 761 + 2), QColor(Qt::white));
}

// Whatever the four fields hold, the paint and the one-second tick place the
// selection with sums that saturate (the sanitizer build aborts on an
// overflow): the values typed are read as they stand, held in the Int64 range.
TEST_F(WaterfallWindow, PaintAndTickTakeAnyTypedSelection)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    struct Case {
        const char* start;
        const char* end;
        const char* low;
        const char* high;
        int64_t startSeconds, endSeconds;
    };
    const Case cases[] = {
        {"-5", "1e19", "7100.1", "7100.3", -5, kMax},
        {"0", "5", "-1e300", "1e300", 0, 5},
        {"1e19", "-1e19", "1e300", "-1e300", kMax, kMin},
        {"-1e19", "1e19", "7100", "7100", kMin, kMax},
        {"-9223372036854775808", "9223372036854775807", "-1e19", "1e19", kMin, kMax},
        {"1e300", "1e300", "7099.5", "7100.5", kMax, kMax},
    };
    chainOf({}, 0);
    ASSERT_TRUE(w->CreateBitmapPicture(2048, 0, 8192, 1000));
    w->BevelButtonPlay().setValue(true);  // the played part is drawn and repainted too
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.end + " | " + c.low + " " + c.high);
        for (int64_t playedTo : {int64_t{3}, kMax}) {
            w->currentPlaybackSeconds = playedTo;
            w->TextFieldSecStart().setText(c.start);
            w->TextFieldSecEnd().setText(c.end);
            w->TextFieldDemodStart().setText(c.low);
            w->TextFieldDemodEnd().setText(c.high);
            QImage canvas(w->CanvasWaterfall().width(), 771, QImage::Format_RGB32);
            {
                QPainter g(&canvas);
                w->CanvasWaterfall_Paint(g);
            }
            EXPECT_EQ(w->mouseStartTime, c.startSeconds);
            EXPECT_EQ(w->mouseEndTime, c.endSeconds);
            w->Timer2_Action();
        }
    }
    w->BevelButtonPlay().setValue(false);
    w->currentPlaybackSeconds = 0;
}

TEST_F(WaterfallWindow, CarrierStripPansAndReads)
{
    CanvasCarrierSpectrumClass& s = w->CanvasCarrierSpectrum();
    w->CanvasCarrierSpectrum_Open();
    EXPECT_EQ(s.xOffset, 0);
    EXPECT_EQ(s.spectrumCursorPos, -9999);
    EXPECT_TRUE(w->CanvasCarrierSpectrum_MouseDown(40, 3));
    w->CanvasCarrierSpectrum_MouseDrag(45, 3);
    w->CanvasCarrierSpectrum_MouseDrag(70, 3);
    EXPECT_EQ(s.xOffset, 30);
    w->CanvasCarrierSpectrum_MouseMove(12, 1);
    EXPECT_EQ(s.spectrumCursorPos, 12);
    w->CanvasCarrierSpectrum_MouseExit();
    EXPECT_EQ(s.spectrumCursorPos, -9999);
    // Equal levels and a zero span: the strip draws its field and text only.
    QImage strip(200, 80, QImage::Format_RGB32);
    {
        QPainter g(&strip);
        w->CanvasCarrierSpectrum_Paint(g);
    }
    EXPECT_EQ(lib.count("GetPlaybackCarrierSpectrumBuf"), 1u);
    EXPECT_EQ(strip.pixelColor(199, 79), QColor(0, 0, 0));
}

}
