// A whole multi-file run through the real libsolkat: recordings placed by
// their start, gaps black, scales drawn, "waterfall.png" saved; a run
// cancelled by closing, or restarted by Process, leaves no registered bitmap
// and no picture at once, and no thread once the worker has reported it,
// however long that takes.
#include "app/app.h"
#include "dsp/solkatcalls.h"
#include "dsp/waterfallowner.h"
#include "multiwaterfall/multifilewaterfallwindow.h"
#include "multiwaterfall/cancelledruns.h"
#include "multiwaterfall/listnotes.h"
#include "multiwaterfall/multiwaterfallrun.h"
#include "pngcheck/imagefacts.h"
#include "multiwaterfall/runfixture.h"
#include "waterfall/fftworker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace multiwaterfall;

namespace {

// libsolkat's worker waits this long before painting each row, while in scope.
class SlowRows {
public:
    explicit SlowRows(int microseconds) { solkat_fftworker_set_test_row_delay(microseconds); }
    ~SlowRows() { solkat_fftworker_set_test_row_delay(0); }
    SlowRows(const SlowRows&) = delete;
    SlowRows& operator=(const SlowRows&) = delete;
};

// libsolkat's worker paints no row, and so reports no run, until let go
// (at the latest when this goes out of scope).
class HeldWorker {
public:
    HeldWorker() { solkat_fftworker_set_test_hold(1); }
    ~HeldWorker() { letGo(); }
    void letGo() { solkat_fftworker_set_test_hold(0); }
    HeldWorker(const HeldWorker&) = delete;
    HeldWorker& operator=(const HeldWorker&) = delete;
};

// Rows of two pictures that differ by more than a rounding of a level,
// which may take the next colour step.
std::vector<int> differingRows(const QImage& a, const QImage& b)
{
    std::vector<int> rows;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                std::abs(qBlue(p) - qBlue(q)) > 2) {
                rows.push_back(y);
                break;
            }
        }
    return rows;
}

class MultiWaterfallRunTest : public MultiWaterfallRunFixture {
protected:
    // The window's timer, with no main window polling, until the run ends
    // (a guard against a hang, not a speed limit).
    // Cancelled runs are settled on the way, as their own timer would.
    bool runToTheEnd(MultiFileWaterfallWindow& w)
    {
        QElapsedTimer clock;
        clock.start();
        while (w.isRunning() && clock.elapsed() < 300000) {
            w.TimerProcessFiles_Action();
            CancelledRuns::instance().settle();
            QThread::msleep(5);
        }
        return !w.isRunning();
    }
    // Until every cancelled run is over, as their timer does it.
    bool settleCancelled()
    {
        QElapsedTimer clock;
        clock.start();
        while (CancelledRuns::instance().size() > 0 && clock.elapsed() < 300000) {
            CancelledRuns::instance().settle();
            QThread::msleep(5);
        }
        return CancelledRuns::instance().size() == 0;
    }
    // Once the first feeder of a run has queued rows with the worker.
    bool rowsQueued()
    {
        for (int i = 0; i < 60000 && dsp::GetNumBufsWaitingProcessing(0) == 0; ++i)
            QThread::msleep(1);
        return dsp::GetNumBufsWaitingProcessing(0) > 0;
    }
};

}  // namespace

TEST_F(MultiWaterfallRunTest, RecordingsLandOnTheirRowsAndThePictureIsSaved)
{
    MultiFileWaterfallWindow& w = windowWith(
        {recording("b.raw", k10h + 30, 10), recording("a.raw", k10h, 10), recording("c.raw", k10h + 50, 10)});
    ASSERT_TRUE(w.PushButtonProcess().isEnabled()) << w.LabelNotes().text().toStdString();
    w.PushButtonProcess_Action();
    ASSERT_TRUE(w.isRunning());
    EXPECT_EQ(dsp::WaterfallOwner::instance().holder(), dsp::WaterfallUser::MultiFileRun);
    ASSERT_TRUE(runToTheEnd(w));
    EXPECT_TRUE(w.allDone);
    EXPECT_EQ(w.windowTitle(), "Finished processing I/Q files");
    EXPECT_EQ(dsp::WaterfallOwner::instance().holder(), dsp::WaterfallUser::None);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("; ").toStdString();

    const QImage saved(png);
    ASSERT_FALSE(saved.isNull());
    ASSERT_EQ(saved.size(), QSize(256 + 80, 60 + 20));
    EXPECT_EQ(QDir(tmp.path() + "/Documents").entryList(QDir::Files | QDir::Hidden).size(), 1);

    const ListedRecording& first = w.recordings.front();
    const int carrierColumn = int((20000.0 + double(first.bandwidthHz) / 2) / double(first.bandwidthHz) * 256);
    auto brightestColumn = [&](int row) {
        int best = 0;
        for (int x = 1; x < 256; ++x)
            if (qGray(saved.pixel(x, row)) > qGray(saved.pixel(best, row)))
                best = x;
        return best;
    };
    // Recordings at rows 20-29, 50-59 and 70-79 (10 s each at 1 s a line).
    for (int row : {21, 28, 51, 58, 71, 78})
        EXPECT_NEAR(brightestColumn(row), carrierColumn, 2) << row;
    // The gaps stay black.
    for (int row : {31, 40, 49, 61, 69})
        for (int x : {0, carrierColumn, 255})
            EXPECT_EQ(saved.pixel(x, row), qRgb(0, 0, 0)) << row << "," << x;
    // The PNG checker finds the same carrier column and black gaps.
    for (auto [first, last] : {std::pair{20, 29}, {50, 59}, {70, 79}}) {
        const pngcheck::Standout s = pngcheck::standoutColumn(saved, pngcheck::areaOf(0, 255, first, last), 2);
        EXPECT_NEAR(s.column, carrierColumn, 2) << first;
        EXPECT_EQ(s.rows, s.total) << first;
    }
    EXPECT_EQ(pngcheck::countLit(saved, pngcheck::areaOf(0, 255, 30, 49)), 0);
    EXPECT_EQ(pngcheck::countLit(saved, pngcheck::areaOf(0, 255, 60, 69)), 0);
    // Frequency band: white ticks in rows 12-19.
    int tickPixels = 0;
    for (int x = 0; x < 256; ++x)
        tickPixels += saved.pixel(x, 16) == qRgb(255, 255, 255);
    EXPECT_GT(tickPixels, 0);
}

// The window's longest length, 1048576 points a row (8.4 s of this
// recording; blocks of 6 MiB), spreads some 400 bins over each of 2048
// columns: the saved picture still shows the carrier in its own column on
// every row.
TEST_F(MultiWaterfallRunTest, AtTheLongestLengthTheCarrierKeepsItsColumn)
{
    app->multifileWaterfallFftLengthIndex = 10;
    app->multifileWaterfallWidth = 2048;
    app->multifileWaterfallSecsPerLine = 10;
    MultiFileWaterfallWindow& w = windowWith({recording("a.raw", k10h, 20)});
    ASSERT_EQ(w.PopupMenuFftLength().text(), "1048576");
    ASSERT_TRUE(w.PushButtonProcess().isEnabled()) << w.LabelNotes().text().toStdString();
    w.PushButtonProcess_Action();
    ASSERT_TRUE(runToTheEnd(w));
    EXPECT_TRUE(w.allDone);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("; ").toStdString();

    const QImage saved(png);
    ASSERT_EQ(saved.size(), QSize(2048 + 80, 2 + 20));
    const ListedRecording& first = w.recordings.front();
    const int carrierColumn = int((20000.0 + double(first.bandwidthHz) / 2) / double(first.bandwidthHz) * 2048);
    const pngcheck::Standout s = pngcheck::standoutColumn(saved, pngcheck::areaOf(0, 2047, 20, 21), 1);
    EXPECT_NEAR(s.column, carrierColumn, 1);
    EXPECT_EQ(s.rows, 2);
}

// Seconds/Line typed below 1 leaves Process enabled; Process takes it as
// 60, shows "60" in the field and makes one row a minute.
TEST_F(MultiWaterfallRunTest, ProcessTakesASecondsPerLineBelowOneAsSixty)
{
    MultiFileWaterfallWindow& w = windowWith({recording("slow.raw", k10h, 180, "elad", 8000)});
    // Process stores the settings as typed before the list update corrects
    // the field.
    const std::pair<const char*, int64_t> typedAndStored[] = {{"0", 0}, {"-15", -15}, {"0.5", 0}};
    for (const auto& [typed, stored] : typedAndStored) {
        SCOPED_TRACE(typed);
        w.TextFieldSecondsPerLine().setText(typed);
        ASSERT_TRUE(w.PushButtonProcess().isEnabled()) << w.LabelNotes().text().toStdString();
        w.PushButtonProcess().click();
        ASSERT_TRUE(w.isRunning());
        EXPECT_EQ(w.TextFieldSecondsPerLine().text(), "60");
        ASSERT_TRUE(runToTheEnd(w));
        EXPECT_EQ(QImage(png).size(), QSize(256 + 80, 3 + 20));
        EXPECT_EQ(app->multifileWaterfallSecsPerLine, stored);
    }
}

// The Height read-out follows Seconds/Line and Image Width as they are
// typed, taken as the run will take them (below 1: 60 and 1024), agrees
// with the note, and is the height of the picture the run writes.
TEST_F(MultiWaterfallRunTest, TheHeightShownIsThatOfThePictureTheRunWrites)
{
    // 0-180 s and 240-300 s: 300 s from the first start to the last end.
    MultiFileWaterfallWindow& w = windowWith(
        {recording("a.raw", k10h, 180, "elad", 8000), recording("b.raw", k10h + 240, 60, "elad", 8000)});
    const QString noRow = "Image height will be 0 - lower the seconds per line";
    const QString tooLarge = "Image too large for memory - reduce the width or raise the seconds per line";
    struct Case {
        const char* secsPerLine;
        const char* width;
        const char* height;  // the read-out, and the picture's waterfall rows
        QString note;        // empty: Process runs
        int pictureWidth;
    } cases[] = {
        {"7", "256", "42", QString(), 256 + 80},       {"0.5", "256", "5", QString(), 256 + 80},
        {"2.9", "0", "150", QString(), 1024 + 80},      {"301", "256", "0", noRow, 0},
        {"-3", "300.7", "5", QString(), 300 + 80},      {"1e30", "256", "0", noRow, 0},
        {"abc", "256", "5", QString(), 256 + 80},       {"7", "2000000", "42", tooLarge, 0},
        {"300", "256", "1", QString(), 256 + 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.secsPerLine) + " s/line, width " + c.width);
        w.TextFieldImageWidth().setText(c.width);
        w.TextFieldSecondsPerLine().setText(c.secsPerLine);
        EXPECT_EQ(w.LabelImageHeight().text().toStdString(), c.height);
        EXPECT_EQ(w.LabelNotes().text().toStdString(), c.note.toStdString());
        EXPECT_EQ(w.PushButtonProcess().isEnabled(), c.note.isEmpty());
        w.PushButtonProcess().click();
        EXPECT_EQ(w.LabelImageHeight().text().toStdString(), c.height);
        EXPECT_EQ(w.LabelNotes().text().toStdString(), c.note.toStdString());
        if (!c.note.isEmpty()) {
            EXPECT_FALSE(w.isRunning());
            continue;
        }
        ASSERT_TRUE(w.isRunning());
        ASSERT_TRUE(runToTheEnd(w));
        EXPECT_EQ(QImage(png).size(), QSize(c.pictureWidth, QString(c.height).toInt() + 20));
    }
}

TEST_F(MultiWaterfallRunTest, AddAndClearDuringARunChangeOnlyTheList)
{
    MultiFileWaterfallWindow& w = windowWith({recording("a.raw", k10h, 6), recording("b.raw", k10h + 10, 6)});
    w.PushButtonProcess_Action();
    ASSERT_TRUE(w.isRunning());
    w.PushButtonClearFiles_Action();
    ASSERT_TRUE(runToTheEnd(w));
    EXPECT_EQ(QImage(png).size(), QSize(256 + 80, 16 + 20));
}

TEST_F(MultiWaterfallRunTest, ClosingMidRunCancelsAndLeavesTheOldPicture)
{
    QFile old(png);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    MultiFileWaterfallWindow& w = windowWith({recording("a.raw", k10h, 30), recording("b.raw", k10h + 40, 30)});
    w.PushButtonProcess_Action();
    ASSERT_TRUE(w.isRunning());
    w.TimerProcessFiles_Action();  // the first feeder starts
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isRunning());
    EXPECT_FALSE(app->waterFallTaskIsDone);
    // The waterfall is free once the worker has reported the cancelled run.
    ASSERT_TRUE(settleCancelled());
    EXPECT_EQ(dsp::WaterfallOwner::instance().holder(), dsp::WaterfallUser::None);
    EXPECT_EQ(w.TimerProcessFiles().runMode(), 0);
    QFile back(png);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), "old picture");
}

// The closed window is freed with its picture, also mid-run: the run is
// stopped and joined first, and nothing of it reaches the freed window.
TEST_F(MultiWaterfallRunTest, AClosedWindowIsFreedAlsoDuringARun)
{
    MultiFileWaterfallWindow& done = windowWith({recording("a.raw", k10h, 5)});
    done.PushButtonProcess_Action();
    ASSERT_TRUE(runToTheEnd(done));
    ASSERT_FALSE(done.entireWaterfallPicture.isNull());
    const QPointer<MultiFileWaterfallWindow> first = &done;
    done.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    MultiFileWaterfallWindow& w = windowWith({recording("b.raw", k10h, 30), recording("c.raw", k10h + 40, 30)});
    const QPointer<MultiFileWaterfallWindow> second = &w;
    w.PushButtonProcess_Action();
    ASSERT_TRUE(w.isRunning());
    w.TimerProcessFiles_Action();  // the first feeder starts
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    ASSERT_TRUE(settleCancelled());
    EXPECT_EQ(dsp::WaterfallOwner::instance().holder(), dsp::WaterfallUser::None);
    QCoreApplication::processEvents();
    app->requestQuit();  // no thread stopper of the freed window is left to call
    EXPECT_EQ(MultiFileWaterfallWindow::existing(), nullptr);
}

// A save that fails (here "waterfall.png" is a folder of the user's, which
// no rename replaces, whoever runs the test) is named in the title, not
// reported as finished, and told in one message.
TEST_F(MultiWaterfallRunTest, AFailedSaveIsNamedInTheTitle)
{
    ASSERT_TRUE(QDir().mkpath(png));
    MultiFileWaterfallWindow& w = windowWith({recording("a.raw", k10h, 5)});
    w.PushButtonProcess_Action();
    ASSERT_TRUE(runToTheEnd(w));
    EXPECT_EQ(w.windowTitle(), "Processed I/Q files - waterfall.png could not be saved");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains("could not be saved")) << dialogs.messages().front().toStdString();
    EXPECT_TRUE(QFileInfo(png).isDir());
}

TEST_F(MultiWaterfallRunTest, ProcessDuringARunStartsAgain)
{
    MultiFileWaterfallWindow& w = windowWith({recording("a.raw", k10h, 20)});
    w.PushButtonProcess_Action();
    w.TimerProcessFiles_Action();
    w.PushButtonProcess_Action();
    ASSERT_TRUE(w.isRunning());
    ASSERT_TRUE(runToTheEnd(w));
    EXPECT_EQ(QImage(png).size(), QSize(256 + 80, 20 + 20));
}

// Process during a run while the worker paints slowly: the cancelled run's
// report comes after the new run has begun and must not be taken for the new
// run's, or a recording is copied with rows not yet painted (black). The
// picture equals, row by row, that of a run left alone.
TEST_F(MultiWaterfallRunTest, ProcessDuringARunMakesThePictureOfAnUninterruptedRun)
{
    MultiFileWaterfallWindow& w = windowWith({recording("a.raw", k10h, 20), recording("b.raw", k10h + 25, 10)});
    w.PushButtonProcess_Action();
    ASSERT_TRUE(runToTheEnd(w));
    const QImage alone = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(alone.size(), QSize(256 + 80, 35 + 20));
    ASSERT_TRUE(QFile::remove(png));

    const SlowRows slow(20000);
    w.PushButtonProcess_Action();
    w.TimerProcessFiles_Action();  // the first feeder starts
    // Rows of the first run are queued, and so its report is still to come.
    rowsQueued();
    w.PushButtonProcess_Action();
    ASSERT_TRUE(w.isRunning());
    ASSERT_TRUE(runToTheEnd(w));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("; ").toStdString();
    const QImage restarted = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(restarted.size(), alone.size());
    EXPECT_EQ(differingRows(alone, restarted), std::vector<int>());
}

// Process again while the worker is stuck on the first run's rows: the
// cancel does not wait for that run's report, and the window goes on. The
// new run keeps the waterfall, registers its bitmap only once the cancelled
// feeder has stopped, takes the late report when it comes without counting
// it as its own, and makes the picture of a run left alone.
TEST_F(MultiWaterfallRunTest, ProcessWhileTheWorkerIsStuckGoesOnAndTakesTheLateReport)
{
    MultiFileWaterfallWindow& w = windowWith({recording("a.raw", k10h, 20), recording("b.raw", k10h + 25, 10)});
    w.PushButtonProcess_Action();
    ASSERT_TRUE(runToTheEnd(w));
    const QImage alone = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(QFile::remove(png));

    HeldWorker held;
    w.PushButtonProcess_Action();
    w.TimerProcessFiles_Action();  // the first feeder starts
    ASSERT_TRUE(rowsQueued());
    w.PushButtonProcess_Action();
    // Back while the worker still holds the cancelled run's rows: its
    // report has not come, and the run waits aside for it.
    EXPECT_GT(dsp::GetNumBufsWaitingProcessing(0), 0);
    EXPECT_EQ(CancelledRuns::instance().size(), 1u);
    ASSERT_TRUE(w.isRunning());
    EXPECT_EQ(dsp::WaterfallOwner::instance().holder(), dsp::WaterfallUser::MultiFileRun);
    // The window goes on: its ticks, the list and a third Process.
    for (int i = 0; i < 20; ++i) {
        w.TimerProcessFiles_Action();
        CancelledRuns::instance().settle();
    }
    EXPECT_TRUE(w.isRunning());
    w.PushButtonProcess_Action();
    ASSERT_TRUE(w.isRunning());
    EXPECT_GE(CancelledRuns::instance().size(), 1u);
    EXPECT_FALSE(w.windowTitle().startsWith("Finished"));

    held.letGo();
    ASSERT_TRUE(runToTheEnd(w));
    ASSERT_TRUE(settleCancelled());
    EXPECT_EQ(dsp::WaterfallOwner::instance().holder(), dsp::WaterfallUser::None);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("; ").toStdString();
    const QImage restarted = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(restarted.size(), alone.size());
    EXPECT_EQ(differingRows(alone, restarted), std::vector<int>());
}

// Closing the window while the worker is stuck: the window goes at once,
// and until the worker reports the cancelled run nobody else may take the
// waterfall (the main window would take that report for its own load's).
// Once it has reported, the waterfall is free; a quit meanwhile joins the
// run's thread and frees it.
TEST_F(MultiWaterfallRunTest, ClosingWhileTheWorkerIsStuckKeepsTheWaterfallUntilTheReport)
{
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit before the report" : "report");
        HeldWorker held;
        MultiFileWaterfallWindow& w = windowWith({recording("a.raw", k10h, 30), recording("b.raw", k10h + 40, 30)});
        const QPointer<MultiFileWaterfallWindow> window = &w;
        w.PushButtonProcess_Action();
        w.TimerProcessFiles_Action();  // the first feeder starts
        ASSERT_TRUE(rowsQueued());
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        EXPECT_GT(dsp::GetNumBufsWaitingProcessing(0), 0);
        EXPECT_FALSE(dsp::WaterfallOwner::instance().claim(dsp::WaterfallUser::MainWindowLoad));
        ASSERT_EQ(CancelledRuns::instance().size(), 1u);
        CancelledRuns::instance().settle();
        EXPECT_EQ(dsp::WaterfallOwner::instance().holder(), dsp::WaterfallUser::MultiFileRun);
        if (quit) {
            app->requestQuit();
            EXPECT_EQ(CancelledRuns::instance().size(), 0u);
            EXPECT_EQ(dsp::WaterfallOwner::instance().holder(), dsp::WaterfallUser::None);
            held.letGo();
            // The late report still comes; whoever takes it next counts it.
            for (int i = 0; i < 60000 && dsp::GetNumBufsWaitingProcessing(0) > 0; ++i)
                QThread::msleep(1);
            continue;
        }
        held.letGo();
        ASSERT_TRUE(settleCancelled());
        EXPECT_EQ(dsp::WaterfallOwner::instance().holder(), dsp::WaterfallUser::None);
        EXPECT_TRUE(dsp::WaterfallOwner::instance().claim(dsp::WaterfallUser::MainWindowLoad));
        dsp::WaterfallOwner::instance().release(dsp::WaterfallUser::MainWindowLoad);
    }
}

TEST_F(MultiWaterfallRunTest, AVanishedRecordingIsSkippedAndListed)
{
    const QString gone = recording("gone.raw", k10h + 20, 5);
    MultiFileWaterfallWindow& w = windowWith({recording("a.raw", k10h, 5), gone});
    ASSERT_TRUE(QFile::remove(gone));
    w.PushButtonProcess_Action();
    ASSERT_TRUE(runToTheEnd(w));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains("gone.raw"));
    EXPECT_FALSE(QImage(png).isNull());
}

TEST_F(MultiWaterfallRunTest, ARunIsRefusedWhileTheMainWindowLoads)
{
    MultiFileWaterfallWindow& w = windowWith({recording("a.raw", k10h, 5)});
    ASSERT_TRUE(dsp::WaterfallOwner::instance().claim(dsp::WaterfallUser::MainWindowLoad));
    w.PushButtonProcess_Action();
    EXPECT_FALSE(w.isRunning());
    ASSERT_EQ(dialogs.messages().size(), 1);
    dsp::WaterfallOwner::instance().release(dsp::WaterfallUser::MainWindowLoad);
}

TEST(MultiWaterfallPictures, ZeroedPicturesAreBlackOrRefused)
{
    const QImage p = zeroedPicture(100, 50);
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(p.pixel(99, 49), qRgb(0, 0, 0));
    EXPECT_TRUE(zeroedPicture(0, 10).isNull());
    EXPECT_TRUE(zeroedPicture(kWidestImage + 1, 10).isNull());
    EXPECT_TRUE(zeroedPicture(100, int64_t(1) << 40).isNull());
}

TEST(MultiWaterfallPictures, FrequencyBandTicksFollowTheSharedRule)
{
    QImage composed(2048 + 80, 40, QImage::Format_RGB32);
    composed.fill(Qt::blue);
    drawFrequencyBand(composed, 2048, 7100000, 192000);
    std::vector<int> columns;
    for (int x = 0; x < 2048; ++x)
        if (composed.pixel(x, 19) == qRgb(255, 255, 255))
            columns.push_back(x);
    ASSERT_EQ(columns.size(), 19u);  // 7010 ... 7190 kHz
    EXPECT_EQ(columns.front(), 64);
    EXPECT_EQ(columns.back(), 1984);
    EXPECT_EQ(composed.pixel(2100, 10), QColor(Qt::blue).rgb());  // the corner
    EXPECT_EQ(composed.pixel(10, 25), QColor(Qt::blue).rgb());    // the waterfall area

    QImage wide(1024 + 80, 20, QImage::Format_RGB32);
    drawFrequencyBand(wide, 1024, 100000000, 101000000);  // no step fits: black alone
    for (int x = 0; x < 1024; ++x)
        ASSERT_EQ(wide.pixel(x, 15), qRgb(0, 0, 0)) << x;
}
