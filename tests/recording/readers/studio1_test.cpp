// Studio1 reader: fmt chunk values, 32 bits stored as 24, bandwidth four
// fifths of the rate, fixed data start at 90.
#include "recording/recordingfixture.h"

namespace {

constexpr uint32_t kStart = 1600000000;

// RIFF/WAVE, 16-byte fmt, a 38-byte chunk at 36 (frequency 44, start 52),
// data chunk id at 82 (not tested), size at 86, samples at 90.
std::vector<uint8_t> studio1Header(uint32_t rate, uint32_t byteRate, uint16_t bits, uint32_t dataBytes, const char* chunk = "auxi",
                                   const char* dataId = "data")
{
    testgen::ByteWriter w;
    w.text("RIFF").u32(82 + dataBytes).text("WAVEfmt ").u32(16).u16(1).u16(2).u32(rate).u32(byteRate).u16(4).u16(bits);
    w.text(chunk).u32(38).u32(9650000).u32(0).u32(kStart).zeros(26);
    w.text(dataId).u32(dataBytes);
    return w.take();
}

class Studio1Reader : public RecordingTest {};

TEST_F(Studio1Reader, Fields)
{
    struct Case {
        const char* why;
        uint32_t rate, byteRate;
        uint16_t bits;
        uint32_t dataBytes;
        const char* chunk;
        const char* dataId;
        uint64_t bitsOut, seconds, bandwidth;
    };
    const Case cases[] = {
        {"16 bit, ten seconds", 125000, 500000, 16, 5000000, "auxi", "data", 16, 10, 100000},
        {"32 bits reported as 24", 48000, 384000, 32, 768000, "auxi", "data", 24, 2, 38400},
        {"24 bits stay", 48000, 288000, 24, 576000, "auxi", "data", 24, 2, 38400},
        {"bandwidth truncated", 11, 44, 16, 440, "auxi", "data", 16, 10, 8},
        {"no byte rate: no seconds", 48000, 0, 16, 576000, "auxi", "data", 16, 0, 38400},
        {"data id not tested", 48000, 192000, 16, 192000, "auxi", "LIST", 16, 1, 38400},
        {"rcvr chunk", 48000, 192000, 16, 192000, "rcvr", "data", 16, 1, 38400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RecordingFileClass r = openBytes("s.wav", studio1Header(c.rate, c.byteRate, c.bits, c.dataBytes, c.chunk, c.dataId), 90 + c.dataBytes);
        EXPECT_EQ(r.formatName, "Studio1");
        EXPECT_EQ(r.samples_per_sec, c.rate);
        EXPECT_EQ(r.avg_bytes_per_sec, c.byteRate);
        EXPECT_EQ(r.bits_per_sample, c.bitsOut);
        EXPECT_EQ(r.numberSeconds, c.seconds);
        EXPECT_EQ(r.Bandwidth, c.bandwidth);
        EXPECT_EQ(r.CenterFreq, 9650000u);
        EXPECT_EQ(r.startTimestamp, kStart);
        EXPECT_EQ(r.endTimestsamp, kStart + c.seconds);
        EXPECT_EQ(r.dt2.totalSeconds(), r.dt1.totalSeconds() + static_cast<int64_t>(c.seconds));
        EXPECT_EQ(r.dataStartPositon, 90u);
    }
}

TEST_F(Studio1Reader, ForcedOnAPerseusHeaderUsesTheSameOffsets)
{
    testgen::ByteWriter w;
    w.text("RIFF").u32(0).text("WAVEfmt ").u32(16).u16(1).u16(2).u32(48000).u32(192000).u16(4).u16(16);
    w.text("rcvr").u32(34).u32(7100000).u32(0).u32(kStart).zeros(30).u32(192000);
    recordingSettings().prefsFileType = 8;
    RecordingFileClass r = openBytes("p.wav", w.take(), 90 + 192000);
    EXPECT_EQ(r.formatName, "Studio1");
    EXPECT_EQ(r.data_len, 192000u);
    EXPECT_EQ(r.numberSeconds, 1u);
}

}
