// The signal finder's search on small dB buffers: a block of signal lines in
// a quiet recording, at the start, at the end, none at all, and clicks where
// the band has no cells.
#include "mainwindow/signalfinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int64_t kBins = kDbBinsPerLine;

// `lines` lines of -90 dB with -60 dB on lines first .. last (every bin).
std::vector<float> withSignal(int64_t lines, int64_t first, int64_t last)
{
    std::vector<float> db(static_cast<size_t>(lines * kBins), -90.0f);
    for (int64_t l = first; l <= last; ++l)
        std::fill_n(db.begin() + l * kBins, kBins, -60.0f);
    return db;
}

TEST(SignalFinder, HalfWidthIsTheBinsIn800Hz)
{
    struct Case {
        uint64_t bandwidth;
        int64_t h;
    };
    const Case cases[] = {{12000, 136}, {48000, 34}, {250000, 6}, {1000000, 1}, {2000000, 0}, {0, -1},
                          {1, 1638400}};
    for (const Case& c : cases)
        EXPECT_EQ(finderHalfWidthBins(c.bandwidth), c.h) << c.bandwidth;
}

TEST(SignalFinder, SpanOfASignalBlock)
{
    struct Case {
        const char* name;
        int64_t lines, first, last;  // signal lines; first > last: none
        uint64_t bandwidth;
        int64_t line, bin;
        int64_t start, end;
    };
    const Case cases[] = {
        {"block in the middle", 300, 100, 160, 250000, 130, 700, 95, 163},
        {"block in the middle, narrow band", 300, 100, 160, 12000, 130, 1024, 95, 163},
        {"block in the middle, one-bin band", 300, 100, 160, 2000000, 130, 2047, 95, 163},
        {"block at the start", 300, 0, 20, 250000, 10, 5, 0, 23},
        {"block at the end", 300, 280, 299, 250000, 290, 2040, 275, 299},
        {"uniform", 300, 1, 0, 250000, 150, 1024, 0, 299},
        {"click below the buffer", 300, 100, 160, 250000, 303, 1024, 0, 299},
        {"click just inside the reference", 300, 280, 299, 250000, 302, 1024, 275, 299},
        {"click above the buffer", 300, 0, 20, 250000, -10, 1024, 0, 299},
        {"band of 0 Hz", 300, 100, 160, 0, 130, 1024, 0, 299},
        {"bin off the line", 300, 100, 160, 250000, 130, 9000, 0, 299},
        {"bin far off the line", 300, 100, 160, 250000, 130, std::numeric_limits<int64_t>::min(), 0, 299},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> db = withSignal(c.lines, c.first, c.last);
        const SignalSpan s = findSignalSpan(db, uint64_t(c.lines), c.bandwidth, c.line, c.bin);
        EXPECT_EQ(s.start, c.start);
        EXPECT_EQ(s.end, c.end);
    }
}

// A signal at the right end of the lines 100 .. 160 only: a band at bin 0
// that ran on into the line before would see it; held to its line it sees a
// quiet, uniform band.
TEST(SignalFinder, BandStaysInsideItsLine)
{
    std::vector<float> db(300 * kBins, -90.0f);
    for (int64_t l = 100; l <= 160; ++l)
        std::fill_n(db.begin() + l * kBins + kBins - 8, 8, -20.0f);
    const SignalSpan left = findSignalSpan(db, 300, 250000, 130, 0);
    EXPECT_EQ(left.start, 0);
    EXPECT_EQ(left.end, 299);
    // The same signal found where it is.
    const SignalSpan right = findSignalSpan(db, 300, 250000, 130, 2047);
    EXPECT_EQ(right.start, 95);
    EXPECT_EQ(right.end, 163);
}

TEST(SignalFinder, EmptyOrShortBuffers)
{
    EXPECT_EQ(findSignalSpan({}, 0, 250000, 0, 0).end, -1);
    EXPECT_EQ(findSignalSpan({}, 300, 250000, 130, 100).start, 0);
    EXPECT_EQ(findSignalSpan({}, 300, 250000, 130, 100).end, 299);
    // A partial last line: only its cells that exist are read.
    std::vector<float> db = withSignal(10, 4, 6);
    db.resize(db.size() - 100);
    const SignalSpan s = findSignalSpan(db, 10, 250000, 5, 2040);
    EXPECT_EQ(s.start, 0);
    EXPECT_EQ(s.end, 9);
}

}  // namespace
