// The reading interface: whole-second seeks from the data start, block reads
// to the end of the file (short last block included), and the position in
// seconds. Fixture: a Linrad recording (data start 41, 4 bytes per sample
// instant) of 1000 samples per second.
#include "recording/recordingfixture.h"

#include "testgen/sampleencoder.h"
#include "testgen/signal.h"

namespace {

constexpr uint64_t kRate = 1000;
constexpr uint64_t kPerSecond = 4 * kRate;
constexpr uint64_t kStart = 41;

class ReadingInterface : public RecordingTest {
protected:
    // 3.5 seconds: the last second is short.
    RecordingFileClass openLinrad(double seconds = 3.5)
    {
        testgen::RecordingParams s;
        s.format = "linrad";
        s.sampleRate = kRate;
        s.seconds = seconds;
        s.signal.offsetHz = 125;
        params = s;
        recording = generate(s);
        RecordingFileClass r = open(recording.path);
        r.PrintFileInfo();
        return r;
    }
    testgen::RecordingParams params;
    testgen::GeneratedRecording recording;
};

TEST_F(ReadingInterface, GoToSecondMovesOnlyToSecondsThatBeginInsideTheFile)
{
    RecordingFileClass r = openLinrad();
    ASSERT_EQ(r.dataStartPositon, kStart);
    ASSERT_EQ(r.avg_bytes_per_sec, kPerSecond);
    struct Row {
        int64_t second;
        uint64_t before;  // position before the call
        uint64_t after;   // position after it
    };
    const uint64_t length = kStart + 14000;
    const Row rows[] = {
        {0, 500, kStart},
        {3, 0, kStart + 3 * kPerSecond},             // the short last second
        {4, 77, 77},                                 // begins past the end: refused
        {-1, 77, 77},                                // before byte 0: refused
        {INT64_MAX, 77, 77},                         // no wrap-around into the file
        {INT64_MIN, 77, 77},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.second);
        r.ReadStream->setPosition(row.before);
        r.GoToSecond(row.second);
        EXPECT_EQ(r.ReadStream->position(), row.after);
    }
    EXPECT_EQ(r.ReadStream->length(), length);
}

TEST_F(ReadingInterface, ASecondStartingExactlyAtTheEndIsRefused)
{
    RecordingFileClass r = openLinrad(3.0);
    r.ReadStream->setPosition(100);
    r.GoToSecond(3);
    EXPECT_EQ(r.ReadStream->position(), 100u);
    r.GoToSecond(2);
    EXPECT_EQ(r.ReadStream->position(), kStart + 2 * kPerSecond);
}

TEST_F(ReadingInterface, SeekThenReadAgreesWithReadingFromTheStart)
{
    RecordingFileClass r = openLinrad();
    r.GoToSecond(0);
    std::vector<uint8_t> whole;
    while (!r.AtEndofFile()) {
        const auto block = r.ReadBytes(1000);
        whole.insert(whole.end(), block.begin(), block.end());
    }
    ASSERT_EQ(whole.size(), 14000u);
    for (int64_t s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        r.GoToSecond(s);
        const auto block = r.ReadBytes(kPerSecond);
        const size_t expected = s < 3 ? kPerSecond : 2000;  // short last block
        ASSERT_EQ(block.size(), expected);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), whole.begin() + static_cast<std::ptrdiff_t>(s * kPerSecond)));
    }
    // The bytes are the generator's signal, so the data start is right.
    const auto samples = testgen::decodeSamples(whole.data(), whole.size(), params.sample);
    const auto truth = testgen::synthesize(params.signal, kRate, 0, samples.size());
    ASSERT_EQ(samples.size(), truth.size());
    for (size_t k = 0; k < samples.size(); k += 97)
        EXPECT_NEAR(std::abs(samples[k] - truth[k]), 0.0, 1e-3) << k;
}

TEST_F(ReadingInterface, ReadsEndShortThenEmpty)
{
    RecordingFileClass r = openLinrad();
    r.ReadBytesAtPosition(4096, r.ReadStream->length() - 10);
    EXPECT_EQ(r.mb.size(), 10u);
    EXPECT_TRUE(r.AtEndofFile());
    EXPECT_TRUE(r.ReadBytes(4096).empty());
    const uint64_t at = r.ReadStream->position();
    EXPECT_TRUE(r.ReadBytes(0).empty());
    EXPECT_EQ(r.ReadStream->position(), at);
}

TEST_F(ReadingInterface, EachReadIsANewBlock)
{
    RecordingFileClass r = openLinrad();
    r.GoToSecond(0);
    const std::vector<uint8_t> first = r.ReadBytes(16);
    const std::vector<uint8_t> second = r.ReadBytes(16);
    EXPECT_NE(first, second);
    EXPECT_EQ(r.mb, second);
    r.GoToSecond(0);
    EXPECT_EQ(r.ReadBytes(16), first);
}

TEST_F(ReadingInterface, RefusedSeekReadsOnFromThePreviousPosition)
{
    RecordingFileClass r = openLinrad();
    r.GoToSecond(1);
    r.ReadBytes(100);
    r.GoToSecond(99);
    EXPECT_EQ(r.ReadStream->position(), kStart + kPerSecond + 100);
    const auto block = r.ReadBytes(4);
    r.ReadBytesAtPosition(4, kStart + kPerSecond + 100);
    EXPECT_EQ(block, r.mb);
}

TEST_F(ReadingInterface, PositionInSecondsTruncatesTowardZero)
{
    RecordingFileClass r = openLinrad();
    struct Row {
        int64_t offsetFromStart;  // bytes from the data start
        int64_t seconds;
    };
    const Row rows[] = {
        {0, 0},
        {2 * static_cast<int64_t>(kPerSecond), 2},
        {2 * static_cast<int64_t>(kPerSecond) + 3999, 2},   // 2.99 s
        {-20, 0},                                            // less than a second before
        {-static_cast<int64_t>(kStart), 0},
    };
    for (const Row& row : rows) {
        r.ReadStream->setPosition(static_cast<uint64_t>(static_cast<int64_t>(kStart) + row.offsetFromStart));
        EXPECT_EQ(r.GetPositionInSeconds(), row.seconds) << row.offsetFromStart;
    }
    // Between one and two seconds before the data start.
    r.dataStartPositon = kStart + 6000;
    r.ReadStream->setPosition(kStart);
    EXPECT_EQ(r.GetPositionInSeconds(), -1);
}

TEST_F(ReadingInterface, ZeroByteRateSeeksTheDataStartAndCountsNoSeconds)
{
    RecordingFileClass r = openLinrad();
    r.avg_bytes_per_sec = 0;
    r.ReadStream->setPosition(900);
    r.GoToSecond(5);
    EXPECT_EQ(r.ReadStream->position(), kStart);
    EXPECT_EQ(r.GetPositionInSeconds(), 0);
}

TEST_F(ReadingInterface, WithoutAStreamNothingHappens)
{
    RecordingFileClass r;
    r.OpenFile(dir / "missing.raw");
    r.silent = true;
    r.GoToSecond(1);
    EXPECT_TRUE(r.ReadBytes(10).empty());
    EXPECT_TRUE(r.ReadBytesAtPosition(10, 5).empty());
    EXPECT_TRUE(r.AtEndofFile());
    EXPECT_EQ(r.GetPositionInSeconds(), 0);
    r.PrintFileInfo();
    EXPECT_EQ(r.dataStartPositon, 0u);
}

}
