// Recordings laid out as the recording programs write them (one row per
// layout, tests/support/reallayouts.cpp) open with the facts of the file:
// format, centre frequency, rate, word size, encoding, byte rate, first
// sample, length in whole seconds and start time; the data-offset setting
// still moves the first sample.
#include "recording/recordingfixture.h"
#include "support/reallayouts.h"

namespace {

using reallayouts::RealLayout;

class RealLayouts : public RecordingTest, public ::testing::WithParamInterface<RealLayout> {
protected:
    RecordingFileClass openRow(const RealLayout& row, testgen::GeneratedRecording& g)
    {
        g = generate(row.params);
        recordingSettings().prefsUtcOffset = row.utcOffsetHours;
        return open(g.path);
    }
};

TEST_P(RealLayouts, OpenWithTheFactsOfTheFile)
{
    const RealLayout& row = GetParam();
    testgen::GeneratedRecording g;
    RecordingFileClass r = openRow(row, g);
    const uint64_t dataStart = reallayouts::expectedDataStart(row, g.path);
    EXPECT_EQ(g.dataStart, dataStart) << "the generator's layout";

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(r.formatName, row.formatName);
    EXPECT_EQ(r.CenterFreq, row.params.centerFreqHz);
    EXPECT_EQ(r.samples_per_sec, row.params.sampleRate);
    EXPECT_EQ(r.bits_per_sample, static_cast<uint64_t>(row.params.sample.bits));
    EXPECT_EQ(r.sampleEncoding, row.encoding);
    EXPECT_EQ(r.avg_bytes_per_sec, g.bytesPerSecond);
    EXPECT_EQ(r.numberSeconds, row.wholeSeconds);
    EXPECT_EQ(r.startTimestamp, static_cast<uint64_t>(reallayouts::kStart));
    EXPECT_EQ(r.endTimestsamp, r.startTimestamp + r.numberSeconds);
    EXPECT_EQ(r.dataStartPositon, dataStart);
    ASSERT_TRUE(r.ReadStream);
    EXPECT_EQ(r.ReadStream->position(), dataStart);
}

TEST_P(RealLayouts, DataOffsetSettingMovesTheFirstSample)
{
    const RealLayout& row = GetParam();
    if (row.offsetIndex < 0)
        GTEST_SKIP() << "the format has no data-offset setting";
    recordingSettings().setDataOffset(row.offsetIndex, 64);
    testgen::GeneratedRecording g;
    RecordingFileClass r = openRow(row, g);
    EXPECT_EQ(r.formatName, row.formatName);
    EXPECT_EQ(r.dataStartPositon, reallayouts::expectedDataStart(row, g.path) + 64);
}

INSTANTIATE_TEST_SUITE_P(Readers, RealLayouts, ::testing::ValuesIn(reallayouts::realLayouts()),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
