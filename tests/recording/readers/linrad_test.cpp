// Linrad reader: the 41-byte header, 16-bit words, UTC offset, no format name.
#include "recording/recordingfixture.h"

#include <cmath>
#include <limits>

namespace {

std::vector<uint8_t> linradHeader(double start, double megahertz, uint32_t channels, uint32_t rate, int32_t magic = -1, uint32_t word = 4)
{
    testgen::ByteWriter w;
    w.i32(magic).f64(start).f64(megahertz).zeros(8).u32(channels).u32(word).u32(rate).u8(0);
    return w.take();
}

class LinradReader : public RecordingTest {};

TEST_F(LinradReader, Fields)
{
    struct Case {
        const char* why;
        double start, megahertz;
        uint32_t channels, rate;
        uint64_t fileBytes;
        int64_t utcHours;
        uint64_t startOut, centre, bytesPerSecond, seconds;
    };
    const Case cases[] = {
        {"one channel", 1700000000, 7.1, 1, 48000, 41 + 4 * 48000 * 3, 0, 1700000000, 7100000, 192000, 3},
        {"two channels, ten seconds", 1700000000, 7.1, 2, 1000, 41 + 80 * 1000, 0, 1700000000, 7100000, 8000, 10},
        {"frequency truncated", 1700000000, 1.001, 1, 1000, 41 + 4000, 0, 1700000000, 1000999, 4000, 1},
        {"start fraction dropped", 1700000000.9, 1296, 1, 1000, 41 + 4000, 0, 1700000000, 1296000000, 4000, 1},
        {"UTC offset -5", 1700000000.9, 1296, 1, 1000, 41 + 4000, -5, 1700000000 - 18000, 1296000000, 4000, 1},
        {"no rate: no seconds", 1700000000, 7.1, 1, 0, 41 + 4000, 0, 1700000000, 7100000, 0, 0},
        {"negative frequency", 1700000000, -7.1, 1, 1000, 41 + 4000, 0, 1700000000, 0, 4000, 1},
        {"no number as start", std::numeric_limits<double>::quiet_NaN(), 7.1, 1, 1000, 41 + 4000, 0, 0, 7100000, 4000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        recordingSettings().prefsUtcOffset = c.utcHours;
        RecordingFileClass r = openBytes("l.raw", linradHeader(c.start, c.megahertz, c.channels, c.rate), c.fileBytes);
        EXPECT_EQ(r.filelength, c.fileBytes - 41);
        EXPECT_EQ(r.data_len, c.fileBytes - 41);
        EXPECT_EQ(r.numIqChannels, static_cast<int64_t>(c.channels));
        EXPECT_EQ(r.bits_per_sample, 16u);
        EXPECT_EQ(r.samples_per_sec, c.rate);
        EXPECT_EQ(r.Bandwidth, c.rate);
        EXPECT_EQ(r.avg_bytes_per_sec, c.bytesPerSecond);
        EXPECT_EQ(r.numberSeconds, c.seconds);
        EXPECT_EQ(r.CenterFreq, c.centre);
        EXPECT_EQ(r.startTimestamp, c.startOut);
        EXPECT_EQ(r.endTimestsamp, c.startOut + c.seconds);
        EXPECT_EQ(r.endTimestamp, r.endTimestsamp);
        EXPECT_EQ(r.dataStartPositon, 41u);
        EXPECT_EQ(r.formatName, "");
    }
}

TEST_F(LinradReader, ForcedReadIgnoresTheSignatureWords)
{
    recordingSettings().prefsFileType = 12;
    RecordingFileClass r = openBytes("l.raw", linradHeader(1700000000, 7.1, 1, 1000, 7, 9), 41 + 8000);
    EXPECT_TRUE(logged("Open file of type linrad"));
    EXPECT_EQ(r.numberSeconds, 2u);
    EXPECT_EQ(r.CenterFreq, 7100000u);
}

TEST_F(LinradReader, HugeChannelCountAndRateGiveNoSeconds)
{
    recordingSettings().prefsFileType = 12;
    RecordingFileClass r = openBytes("l.raw", linradHeader(1700000000, 7.1, 0xFFFFFFFF, 0xFFFFFFFF), 10000);
    EXPECT_EQ(r.numberSeconds, 0u);
}

TEST_F(LinradReader, DataOffsetAndFormatNameKept)
{
    recordingSettings().setDataOffset(kOffsetLinrad, 3);
    RecordingFileClass r;
    r.formatName = "earlier";
    r.OpenFile(writeFile("l.raw", linradHeader(1700000000, 7.1, 1, 1000), 41 + 8000));
    EXPECT_EQ(r.dataStartPositon, 44u);
    EXPECT_EQ(r.formatName, "earlier");
}

}
