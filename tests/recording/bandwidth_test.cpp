// The bandwidth percentage applied after a reader, and PrintFileInfo's data start.
#include "recording/recordingfixture.h"

namespace {

struct Case {
    uint64_t rate;
    double percent;
    uint64_t bandwidth;   // expected; the reader gave 777
    double settingAfter;  // the setting, corrected into 0..100
};

TEST(AdjustBandwidthIfNeeded, Table)
{
    const uint64_t kept = 777;
    const Case cases[] = {
        {2000000, 80, 1600000, 80},
        {125000, 1, 1250, 1},
        {48000, 100, 48000, 100},
        {250000, 33.3, static_cast<uint64_t>(250000.0 * (33.3 * 0.01)), 33.3},  // just below 83250: truncated
        {48000, 0, kept, 0},
        {48000, 0.5, kept, 0.5},  // below 1: no override
        {48000, 150, 48000, 100},
        {48000, -5, kept, 0},
        {0, 50, 0, 50},
        {11, 80, 8, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        recordingSettings().prefsBandwidthPercent = c.percent;
        RecordingFileClass r;
        r.samples_per_sec = c.rate;
        r.Bandwidth = kept;
        r.AdjustBandwidthIfNeeded();
        EXPECT_EQ(r.Bandwidth, c.bandwidth);
        EXPECT_EQ(recordingSettings().prefsBandwidthPercent.load(), c.settingAfter);
    }
    EXPECT_EQ(static_cast<uint64_t>(250000.0 * (33.3 * 0.01)), 83249u);
    recordingSettings().reset();
}

class PrintFileInfoTest : public RecordingTest {};

TEST_F(PrintFileInfoTest, StoresTheStreamPosition)
{
    testgen::RecordingParams s;
    s.format = "perseus";
    s.seconds = 0.1;
    RecordingFileClass r = open(generate(s).path);
    ASSERT_EQ(r.dataStartPositon, 86u);
    r.PrintFileInfo();
    EXPECT_EQ(r.dataStartPositon, 86u);
    r.ReadBytes(10);
    r.PrintFileInfo();
    r.PrintFileInfo();
    EXPECT_EQ(r.dataStartPositon, 96u);
}

TEST_F(PrintFileInfoTest, WinRadioGetsThePositionAfterTheHeaderBlock)
{
    testgen::RecordingParams s;
    s.format = "winradio";
    s.sampleRate = 8000;
    RecordingFileClass r = open(generate(s).path);
    EXPECT_EQ(r.numberSeconds, 0u);
    EXPECT_EQ(r.samples_per_sec, 0u);
    EXPECT_EQ(r.Bandwidth, 0u);
    EXPECT_EQ(r.formatName, "");
    EXPECT_EQ(r.dataStartPositon, 0u);
    r.PrintFileInfo();
    EXPECT_EQ(r.dataStartPositon, 3000u);
}

}
