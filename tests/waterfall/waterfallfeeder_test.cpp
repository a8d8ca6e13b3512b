// The waterfall feeder against recorded library calls: which blocks it
// queues for which rows, from where in a recording or a chain, and how a run
// ends, stops and reports.
#include "chain/filechainclass.h"
#include "dsp/chainrecordingblocks.h"
#include "dsp/plainrecordingblocks.h"
#include "dsp/waterfallfeeder.h"
#include "mainwindow/processrecordingfilewaterfallthread.h"
#include "recording/recordingfileclass.h"
#include "support/waterfallcallrecorder.h"
#include "testgen/formatwriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

// File byte at offset p: a pattern that tells every position apart.
uint8_t patternAt(uint64_t p)
{
    return static_cast<uint8_t>((p * 7 + (p >> 8) * 13) & 0xFF);
}

std::vector<uint8_t> patternBytes(uint64_t from, uint64_t n)
{
    std::vector<uint8_t> out(n);
    for (uint64_t i = 0; i < n; ++i)
        out[i] = patternAt(from + i);
    return out;
}

class WaterfallFeederTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    WaterfallCallRecorder lib;

    std::filesystem::path writeFile(const std::string& name, uint64_t bytes)
    {
        const std::filesystem::path p = std::filesystem::path(tmp.path().toStdString()) / name;
        std::ofstream out(p, std::ios::binary);
        const std::vector<uint8_t> b = patternBytes(0, bytes);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return p;
    }

    // A recording read from `header` bytes on: `rate` complex samples per
    // second of `bits` bits, `seconds` whole seconds claimed.
    std::shared_ptr<RecordingFileClass> plain(uint64_t fileBytes, uint64_t header, uint64_t rate, uint64_t bits,
                                              uint64_t seconds)
    {
        auto r = std::make_shared<RecordingFileClass>();
        r->file = writeFile("plain" + std::to_string(counter++) + ".raw", fileBytes);
        r->ReadStream = BinaryStream::openReadOnly(*r->file);
        r->samples_per_sec = rate;
        r->bits_per_sample = bits;
        r->avg_bytes_per_sec = rate * bits / 4;
        r->dataStartPositon = header;
        r->numberSeconds = seconds;
        return r;
    }

    int counter = 0;
};

TEST_F(WaterfallFeederTest, PlainRecordingBlocksComeFromTheStartOfEachSecond)
{
    struct Case {
        const char* name;
        uint64_t rate, bits, fft, seconds, header, fileBytes;
        std::vector<int32_t> rowsFed;
    };
    const Case cases[] = {
        {"16-bit, 3 whole seconds", 1000, 16, 256, 3, 44, 44 + 3 * 4000, {0, 1, 2}},
        {"short last second", 1000, 16, 256, 3, 44, 44 + 2 * 4000 + 1000, {0, 1}},
        {"8-bit", 1000, 8, 128, 2, 10, 10 + 2 * 2000, {0, 1}},
        {"24-bit", 1000, 24, 100, 2, 0, 2 * 6000, {0, 1}},
        {"32-bit", 1000, 32, 64, 2, 0, 2 * 8000, {0, 1}},
        {"odd word size feeds nothing", 1000, 12, 64, 3, 0, 3 * 3000, {}},
        {"0 seconds", 1000, 16, 64, 0, 0, 5000, {}},
        {"file shrank: seconds beyond its end", 1000, 16, 64, 5, 0, 2 * 4000, {0, 1}},
        {"FFT longer than a second", 100, 16, 256, 3, 0, 3 * 400 + 2000, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lib.clear();
        auto r = plain(c.fileBytes, c.header, c.rate, c.bits, c.seconds);
        dsp::WaterfallFeeder feeder(std::make_unique<dsp::PlainRecordingBlocks>(r), c.fft);
        feeder.run();
        EXPECT_TRUE(feeder.done.load());
        EXPECT_TRUE(feeder.needToAutoStartPlayback.load());
        EXPECT_EQ(feeder.currentSecond.load(), c.seconds);
        EXPECT_EQ(lib.calls.front(), "CreateOstrelFftBackgroundThread");
        EXPECT_EQ(lib.calls.back(), "QuitOstrelFftThread");
        ASSERT_EQ(lib.blocks.size(), c.rowsFed.size());
        const uint64_t blockBytes = c.fft * c.bits / 4;
        for (size_t i = 0; i < lib.blocks.size(); ++i) {
            const auto& b = lib.blocks[i];
            EXPECT_EQ(b.row, c.rowsFed[i]);
            EXPECT_EQ(b.fftLength, static_cast<int32_t>(c.fft));
            EXPECT_EQ(b.bits, c.bits);
            EXPECT_EQ(b.bytes, patternBytes(c.header + b.row * r->avg_bytes_per_sec, blockBytes)) << "row " << b.row;
        }
    }
}

TEST_F(WaterfallFeederTest, ZeroSecondsMakesOnlyTheWorkerCalls)
{
    auto r = plain(100, 0, 1000, 16, 0);
    dsp::WaterfallFeeder feeder(std::make_unique<dsp::PlainRecordingBlocks>(r), 64);
    feeder.run();
    EXPECT_EQ(lib.calls, (std::vector<std::string>{"CreateOstrelFftBackgroundThread", "QuitOstrelFftThread"}));
}

// While 1 GiB or more waits in the library, the feeder asks again for the same
// second; at 2^30 − 1 bytes it goes on.
TEST_F(WaterfallFeederTest, WaitsWhileTheLibraryQueueIsFull)
{
    auto r = plain(4000 * 2, 0, 1000, 16, 2);
    const uint64_t fft = 64;  // 1024 queued bytes per block
    lib.queuedBlocks = {1048576, 1048576, 1048575, 0};
    dsp::WaterfallFeeder feeder(std::make_unique<dsp::PlainRecordingBlocks>(r), fft);
    feeder.run();
    ASSERT_EQ(lib.blocks.size(), 2u);
    EXPECT_EQ(lib.count("GetNumBufsWaitingProcessing"), 4u);
    const std::vector<std::string> expected{"CreateOstrelFftBackgroundThread", "GetNumBufsWaitingProcessing",
                                            "GetNumBufsWaitingProcessing", "GetNumBufsWaitingProcessing",
                                            "ProcessWaterfallData", "GetNumBufsWaitingProcessing",
                                            "ProcessWaterfallData", "QuitOstrelFftThread"};
    EXPECT_EQ(lib.calls, expected);
}

TEST_F(WaterfallFeederTest, MultiFileStepFeedsItsOwnRowCounter)
{
    auto r = plain(10 * 4000, 0, 1000, 16, 10);
    dsp::WaterfallFeeder feeder(std::make_unique<dsp::PlainRecordingBlocks>(r), 64, 3);
    feeder.run();
    ASSERT_EQ(lib.blocks.size(), 4u);  // seconds 0, 3, 6, 9
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lib.blocks[i].row, i);
        EXPECT_EQ(lib.blocks[i].bytes, patternBytes(i * 3 * 4000, 256));
    }
    EXPECT_EQ(feeder.rowNumber.load(), 4u);
    EXPECT_EQ(feeder.currentSecond.load(), 12u);
}

// A stop during the back-pressure wait ends the run at once: the worker is
// told to quit, `done` is set, and no automatic playback follows.
TEST_F(WaterfallFeederTest, StopEndsAWaitingRunAndJoins)
{
    auto r = plain(4000 * 2, 0, 1000, 16, 2);
    lib.queuedBlocks = std::deque<int64_t>(100000, int64_t{1} << 40);
    auto feeder = std::make_unique<dsp::WaterfallFeeder>(std::make_unique<dsp::PlainRecordingBlocks>(r), 64);
    feeder->start();
    while (lib.count("GetNumBufsWaitingProcessing") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    feeder->stopAndJoin();
    EXPECT_TRUE(feeder->done.load());
    EXPECT_FALSE(feeder->needToAutoStartPlayback.load());
    EXPECT_TRUE(lib.blocks.empty());
    EXPECT_EQ(lib.calls.back(), "QuitOstrelFftThread");
    feeder.reset();  // a second join is harmless
}

TEST_F(WaterfallFeederTest, AnErrorInTheRunIsReportedAndEndsItDone)
{
    auto r = plain(4000 * 3, 0, 1000, 16, 3);
    lib.onBlock = [](int32_t row) {
        if (row == 1)
            throw std::runtime_error("disk gone");
    };
    dsp::WaterfallFeeder feeder(std::make_unique<dsp::PlainRecordingBlocks>(r), 64);
    feeder.start();
    feeder.stopAndJoin();
    EXPECT_TRUE(feeder.done.load());
    EXPECT_FALSE(feeder.needToAutoStartPlayback.load());
    EXPECT_EQ(lib.calls.back(), "QuitOstrelFftThread");
}

// ---- chains ----

class ChainFeederTest : public WaterfallFeederTest {
protected:
    struct Member {
        std::filesystem::path path;
        uint64_t dataStart, length;
    };
    // A member: a generated 16-bit WAV of `seconds` at `rate`.
    Member member(double seconds, uint32_t rate = 1000)
    {
        testgen::RecordingParams p;
        p.format = "sdrsharp";
        p.sampleRate = rate;
        p.seconds = seconds;
        p.startUnix += 3600 * counter;
        p.signal.noiseRms = 0.2;
        p.signal.noiseSeed = static_cast<uint32_t>(counter + 1);
        const auto g = testgen::writeRecording(p, tmp.path().toStdString() + "/m" + std::to_string(counter++));
        return {g.path, g.dataStart, g.fileLength};
    }

    static std::vector<uint8_t> fileBytes(const Member& m, uint64_t at, uint64_t n)
    {
        std::ifstream in(m.path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(at));
        std::vector<uint8_t> out(n, 0);
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(n));
        out.resize(static_cast<size_t>(in.gcount()));
        return out;
    }

    std::shared_ptr<RecordingFileClass> master(const std::vector<std::optional<std::filesystem::path>>& files,
                                               uint64_t seconds, uint64_t rate = 1000)
    {
        auto m = std::make_shared<RecordingFileClass>();
        m->chain = std::make_shared<FileChainClass>();
        for (const auto& f : files) {
            auto c = std::make_shared<ChainFilesClass>();
            c->file = f;
            m->chain->files.push_back(c);
        }
        m->samples_per_sec = rate;
        m->bits_per_sample = 16;
        m->avg_bytes_per_sec = rate * 4;
        m->numberSeconds = seconds;
        return m;
    }
};

TEST_F(ChainFeederTest, BlocksRunThroughTheMembersEndToEnd)
{
    // Members of 2.5 s and 2 s at 4000 bytes per second; blocks of 1000 bytes.
    const Member a = member(2.5), b = member(2.0);
    auto m = master({a.path, b.path}, 4);
    ProcessRecordingFileWaterfallThread feeder(m, 250);
    feeder.run();
    ASSERT_EQ(lib.blocks.size(), 4u);
    EXPECT_EQ(lib.blocks[0].bytes, fileBytes(a, a.dataStart, 1000));
    EXPECT_EQ(lib.blocks[1].bytes, fileBytes(a, a.dataStart + 4000, 1000));
    EXPECT_EQ(lib.blocks[2].bytes, fileBytes(a, a.dataStart + 8000, 1000));
    // Second 3 lies 12000 bytes in: 2000 bytes into member b.
    EXPECT_EQ(lib.blocks[3].bytes, fileBytes(b, b.dataStart + 2000, 1000));
    EXPECT_EQ(feeder.chainProgress()->currentChainFileNumber.load(), 1u);
    EXPECT_EQ(feeder.chainProgress()->openMemberIndex.load(), 1);
}

TEST_F(ChainFeederTest, ABlockSpanningTwoMembersHoldsBoth)
{
    // Member a holds 2.1 s: second 2 starts 8000 bytes in, 400 bytes before its end.
    const Member a = member(2.1), b = member(2.0);
    auto m = master({a.path, b.path}, 3);
    ProcessRecordingFileWaterfallThread feeder(m, 250);
    feeder.run();
    ASSERT_EQ(lib.blocks.size(), 3u);
    std::vector<uint8_t> expected = fileBytes(a, a.dataStart + 8000, 400);
    const std::vector<uint8_t> rest = fileBytes(b, b.dataStart, 600);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(lib.blocks[2].bytes, expected);
}

TEST_F(ChainFeederTest, SkipsEndingInsideOrExactlyAtAMembersEnd)
{
    struct Case {
        const char* name;
        double secondsOfA;
        uint64_t offsetInB;  // where second 2 starts in b, from its first sample
    };
    const Case cases[] = {
        {"skip ends inside b", 1.5, 2000},  // a holds 6000 bytes; second 2 starts 8000 in
        {"skip ends exactly at a's end", 2.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lib.clear();
        const Member a = member(c.secondsOfA), b = member(2.0);
        auto m = master({a.path, b.path}, 3);
        ProcessRecordingFileWaterfallThread feeder(m, 250);
        feeder.run();
        ASSERT_EQ(lib.blocks.size(), 3u);
        EXPECT_EQ(lib.blocks[1].bytes, fileBytes(a, a.dataStart + 4000, 1000));
        EXPECT_EQ(lib.blocks[2].bytes, fileBytes(b, b.dataStart + c.offsetInB, 1000));
    }
}

TEST_F(ChainFeederTest, AnExhaustedChainFeedsZeroBlocks)
{
    const Member a = member(1.0);
    auto m = master({a.path}, 4);
    ProcessRecordingFileWaterfallThread feeder(m, 250);
    feeder.run();
    ASSERT_EQ(lib.blocks.size(), 4u);
    EXPECT_EQ(lib.blocks[0].bytes, fileBytes(a, a.dataStart, 1000));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(lib.blocks[i].bytes, std::vector<uint8_t>(1000, 0)) << i;
    // Past the last member at second 0's skip, then one further per zero second.
    EXPECT_EQ(feeder.chainProgress()->currentChainFileNumber.load(), 4u);
    EXPECT_EQ(feeder.chainProgress()->openMemberIndex.load(), 0);
    EXPECT_TRUE(feeder.needToAutoStartPlayback.load());
}

TEST_F(ChainFeederTest, AMemberThatCannotBeOpenedIsSkipped)
{
    const Member a = member(1.0), c = member(1.0);
    const std::filesystem::path missing = std::filesystem::path(tmp.path().toStdString()) / "gone.wav";
    auto m = master({a.path, missing, std::nullopt, c.path}, 2);
    ProcessRecordingFileWaterfallThread feeder(m, 250);
    feeder.run();
    ASSERT_EQ(lib.blocks.size(), 2u);
    EXPECT_EQ(lib.blocks[1].bytes, fileBytes(c, c.dataStart, 1000));
    EXPECT_EQ(feeder.chainProgress()->openMemberIndex.load(), 3);
    EXPECT_TRUE(feeder.done.load());
}

// A member gone since the chain was built keeps its seconds as silence, so
// the members after it stay at their seconds (a half second of it here: the
// next member's first sample is 2000 bytes into second 1).
TEST_F(ChainFeederTest, AMemberGoneSinceTheBuildKeepsItsSecondsAsSilence)
{
    const Member a = member(1.0), c = member(2.0);
    const std::filesystem::path missing = std::filesystem::path(tmp.path().toStdString()) / "gone.wav";
    auto m = master({a.path, missing, c.path}, 3);
    m->chain->files[1]->floatSeconds = 0.5;
    ProcessRecordingFileWaterfallThread feeder(m, 250);
    feeder.run();
    ASSERT_EQ(lib.blocks.size(), 3u);
    EXPECT_EQ(lib.blocks[0].bytes, fileBytes(a, a.dataStart, 1000));
    std::vector<uint8_t> expected(1000, 0);
    EXPECT_EQ(lib.blocks[1].bytes, expected);
    EXPECT_EQ(lib.blocks[2].bytes, fileBytes(c, c.dataStart + 2000, 1000));
    EXPECT_EQ(feeder.chainProgress()->openMemberIndex.load(), 2);
}

TEST_F(ChainFeederTest, AChainWithoutMembersFeedsZeroBlocksAndEnds)
{
    auto m = master({}, 2);
    ProcessRecordingFileWaterfallThread feeder(m, 250);
    feeder.run();
    EXPECT_EQ(lib.blocks.size(), 2u);
    EXPECT_EQ(feeder.chainProgress()->openMemberIndex.load(), -1);
    EXPECT_TRUE(feeder.done.load());
}

TEST_F(ChainFeederTest, PublishesTheOpenMembersPosition)
{
    const Member a = member(2.0), b = member(2.0);
    auto m = master({a.path, b.path}, 3);
    ProcessRecordingFileWaterfallThread feeder(m, 250);
    feeder.run();
    const dsp::ChainRecordingBlocks& p = *feeder.chainProgress();
    EXPECT_EQ(p.openMemberIndex.load(), 1);
    EXPECT_EQ(p.memberLength.load(), b.length);
    EXPECT_EQ(p.memberPosition.load(), b.dataStart + 4000);
}

}
