// The completion protocol, degenerate arguments and concurrent callers of the
// waterfall entries.
#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "iqblocks.h"
#include "solkat.h"

namespace {

constexpr int kWidth = 2048;

class Completion : public ::testing::Test {
protected:
    void SetUp() override
    {
        while (GetFftBackgroundTaskDone() > 0) {
        }
    }
    void TearDown() override { SetWaterfallBitmap(nullptr, 0, 0, 0, 0, 0, 0, 0); }

    void registerImage(int rows, int fftLength = 1024, int rate = 48000)
    {
        image = QImage(kWidth, rows, QImage::Format_RGB32);
        image.fill(Qt::black);
        SetWaterfallBitmap(image.bits(), image.bytesPerLine(), 4, kWidth, rows, rate, -130, 20);
        set_up_display_fft(fftLength, rate);
    }

    QImage image;
};

TEST_F(Completion, ARunThatFedNothingReportsOnce)
{
    registerImage(10);
    CreateOstrelFftBackgroundThread();
    QuitOstrelFftThread();
    EXPECT_EQ(wftest::awaitCompletions(1), 1);
    EXPECT_EQ(GetFftBackgroundTaskDone(), 0); // consumed by the read
    EXPECT_EQ(GetNumBufsWaitingProcessing(0), 0);
}

TEST_F(Completion, ReportComesAfterEveryQueuedRowIsPainted)
{
    const int rows = 200;
    registerImage(rows, 8192, 96000);
    const auto block = wftest::encode(wftest::toneGrid(8192, 3000.0, 96000.0, 0.5), 16);
    CreateOstrelFftBackgroundThread();
    for (int r = 0; r < rows; ++r)
        ProcessWaterfallData(8192, block.data(), r, 16);
    QuitOstrelFftThread();
    ASSERT_EQ(wftest::awaitCompletions(1), 1);
    EXPECT_EQ(GetNumBufsWaitingProcessing(0), 0);
    std::vector<float> db(static_cast<size_t>(rows) * kWidth);
    std::vector<uint32_t> counts(512);
    EXPECT_EQ(CopyWaterfallDbBuffer(db.data(), counts.data(), kWidth, rows), int64_t(rows) * kWidth);
    for (int r = 0; r < rows; ++r)
        ASSERT_GT(db[static_cast<size_t>(r) * kWidth], -999.0f) << "row " << r;
    EXPECT_EQ(GetFftBackgroundTaskDone(), 0);
}

TEST_F(Completion, OverlappingRunsEachReportOnce)
{
    registerImage(20);
    const auto block = wftest::encode(wftest::toneGrid(1024, 3000.0, 48000.0, 0.5), 16);
    CreateOstrelFftBackgroundThread();
    CreateOstrelFftBackgroundThread(); // a second Create while the worker lives
    for (int r = 0; r < 10; ++r)
        ProcessWaterfallData(1024, block.data(), r, 16);
    QuitOstrelFftThread();
    for (int r = 10; r < 20; ++r)
        ProcessWaterfallData(1024, block.data(), r, 16);
    QuitOstrelFftThread();
    EXPECT_EQ(wftest::awaitCompletions(2), 2);
    EXPECT_EQ(GetFftBackgroundTaskDone(), 0);
}

// Arguments that reach the library unchecked: none may crash, hang or stop
// the run's completion report.
TEST_F(Completion, DegenerateArgumentsAreHarmless)
{
    const auto block = wftest::encode(wftest::toneGrid(1024, 3000.0, 48000.0, 0.5), 32);
    std::vector<float> db(kWidth * 4);
    std::vector<uint32_t> counts(512);
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"replot without bitmap", [] { ReplotWaterfallFromData(-100, -50); }},
        {"colour mode without bitmap", [] { set_color_mode(7); }},
        {"copy without bitmap", [&] { EXPECT_EQ(CopyWaterfallDbBuffer(db.data(), counts.data(), kWidth, 4), 0); }},
        {"fft length 0", [] { set_up_display_fft(0, 48000); }},
        {"fft length negative", [] { set_up_display_fft(-8, 48000); }},
        {"sample rate 0", [] { set_up_display_fft(1024, 0); }},
        {"bitmap width 0", [&] { SetWaterfallBitmap(image.bits(), image.bytesPerLine(), 4, 0, 4, 48000, 0, 0); }},
        {"bitmap pixel size 0", [&] { SetWaterfallBitmap(image.bits(), image.bytesPerLine(), 0, kWidth, 4, 1, 0, 0); }},
        {"bitmap rows too short", [&] { SetWaterfallBitmap(image.bits(), 3, 4, kWidth, 4, 48000, 0, 0); }},
        {"bitmap with bandwidth 0, empty range", [&] {
             registerImage(4);
             SetWaterfallBitmap(image.bits(), image.bytesPerLine(), 4, kWidth, 4, 0, -50, -50);
         }},
        {"block of length 0", [&] { ProcessWaterfallData(0, block.data(), 0, 32); }},
        {"block of negative length", [&] { ProcessWaterfallData(-1024, block.data(), 0, 32); }},
        {"block of absurd length", [&] { ProcessWaterfallData(1 << 30, block.data(), 0, 32); }},
        {"no block", [] { ProcessWaterfallData(1024, nullptr, 0, 32); }},
        {"bits 0", [&] { ProcessWaterfallData(1024, block.data(), 0, 0); }},
        {"bits 12", [&] { ProcessWaterfallData(1024, block.data(), 0, 12); }},
        {"row -1", [&] { ProcessWaterfallData(1024, block.data(), -1, 32); }},
        {"row past the bitmap", [&] { ProcessWaterfallData(1024, block.data(), 4, 32); }},
        {"block length unlike the set-up", [&] { ProcessWaterfallData(512, block.data(), 1, 32); }},
        {"inverted range", [] { ReplotWaterfallFromData(20, -130); }},
        {"empty range", [] { ReplotWaterfallFromData(-60, -60); }},
        {"copy of 0 rows", [&] { CopyWaterfallDbBuffer(db.data(), counts.data(), kWidth, 0); }},
        {"copy of negative rows", [&] { EXPECT_EQ(CopyWaterfallDbBuffer(db.data(), counts.data(), kWidth, -3), 0); }},
        {"copy with no blocks", [] { CopyWaterfallDbBuffer(nullptr, nullptr, kWidth, 4); }},
        {"copy of a narrower row", [&] { CopyWaterfallDbBuffer(db.data(), counts.data(), 100, 4); }},
    };
    CreateOstrelFftBackgroundThread();
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        call();
    }
    QuitOstrelFftThread();
    EXPECT_EQ(wftest::awaitCompletions(1), 1);
    EXPECT_EQ(GetNumBufsWaitingProcessing(0), 0);
}

// Rows the bitmap does not hold are dropped; rows it holds are painted.
TEST_F(Completion, RowsOutsideTheBitmapAreDropped)
{
    registerImage(3);
    const auto block = wftest::encode(wftest::toneGrid(1024, 3000.0, 48000.0, 0.5), 16);
    CreateOstrelFftBackgroundThread();
    for (int r : {-5, 0, 2, 3, 1000, 2147483647})
        ProcessWaterfallData(1024, block.data(), r, 16);
    QuitOstrelFftThread();
    ASSERT_EQ(wftest::awaitCompletions(1), 1);
    std::vector<float> db(kWidth * 3);
    std::vector<uint32_t> counts(512);
    EXPECT_EQ(CopyWaterfallDbBuffer(db.data(), counts.data(), kWidth, 3), 2 * kWidth);
}

// Two feeders and the GUI thread at once, as a main-window load and a
// multi-file run can overlap: every run still reports once and nothing races.
TEST_F(Completion, TwoFeedersAndTheGuiThreadAtOnce)
{
    const int rows = 60;
    registerImage(rows, 2048, 48000);
    const auto block = wftest::encode(wftest::toneGrid(2048, 3000.0, 48000.0, 0.5), 16);
    auto feeder = [&](int first) {
        CreateOstrelFftBackgroundThread();
        for (int r = first; r < rows; r += 2) {
            while (GetNumBufsWaitingProcessing(0) > 8)
                std::this_thread::yield();
            ProcessWaterfallData(2048, block.data(), r, 16);
        }
        QuitOstrelFftThread();
    };
    std::thread a(feeder, 0);
    std::thread b(feeder, 1);
    int reports = 0;
    std::vector<float> db(static_cast<size_t>(rows) * kWidth);
    std::vector<uint32_t> counts(512);
    // The deadline only keeps a lost report from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (int i = 0; reports < 2 && std::chrono::steady_clock::now() < deadline; ++i) {
        ReplotWaterfallFromData(-120 + i % 7, -20);
        set_color_mode(i % 2);
        CopyWaterfallDbBuffer(db.data(), counts.data(), kWidth, rows);
        reports += static_cast<int>(GetFftBackgroundTaskDone());
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    a.join();
    b.join();
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(CopyWaterfallDbBuffer(db.data(), counts.data(), kWidth, rows), int64_t(rows) * kWidth);
}

}
