// Perseus reader: the rate-code table, the byte rate by word size, the data
// chunk test and the data start.
#include "recording/recordingfixture.h"

namespace {

constexpr uint32_t kStart = 1700000000;

// RIFF/WAVE, 16-byte fmt, "rcvr" 34 at 36 (frequency 44, rate code 48,
// start 52), data chunk id at 78, size at 82, samples at 86.
std::vector<uint8_t> perseusHeader(uint32_t rateCode, uint16_t bits, uint32_t dataBytes, const char* dataId = "data", uint32_t start = kStart)
{
    testgen::ByteWriter w;
    w.text("RIFF").u32(78 + dataBytes).text("WAVEfmt ").u32(16).u16(1).u16(2).u32(48000).u32(192000).u16(4).u16(bits);
    w.text("rcvr").u32(34).u32(7100000).u32(rateCode).u32(start).zeros(22);
    w.text(dataId).u32(dataBytes);
    return w.take();
}

class PerseusReader : public RecordingTest {};

TEST_F(PerseusReader, RateCodesAndWordSizes)
{
    struct Case {
        uint32_t code;
        uint16_t bits;
        uint32_t dataBytes;
        uint64_t rate, bandwidth, bytesPerSecond, seconds;
    };
    const Case cases[] = {
        {2, 16, 3 * 2000000 - 1, 500000, 400000, 2000000, 2},  // one byte short of three seconds
        {1, 24, 1500000, 250000, 200000, 1500000, 1},
        {0, 16, 500000, 125000, 100000, 500000, 1},
        {5, 16, 500000, 125000, 100000, 500000, 1},           // unknown code: the first row
        {0xFFFFFFFF, 16, 500000, 125000, 100000, 500000, 1},
        {4, 16, 8000000, 2000000, 1600000, 8000000, 1},
        {3, 32, 8000000, 1000000, 800000, 8000000, 1},        // 32 bits: 8 bytes a pair
        {0, 16, 499999, 125000, 100000, 500000, 0},           // less than a second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        RecordingFileClass r = openBytes("p.wav", perseusHeader(c.code, c.bits, c.dataBytes), 86 + c.dataBytes);
        EXPECT_EQ(r.samples_per_sec, c.rate);
        EXPECT_EQ(r.Bandwidth, c.bandwidth);
        EXPECT_EQ(r.avg_bytes_per_sec, c.bytesPerSecond);
        EXPECT_EQ(r.bits_per_sample, c.bits);
        EXPECT_EQ(r.numberSeconds, c.seconds);
        EXPECT_EQ(r.data_len, c.dataBytes);
        EXPECT_EQ(r.filelength, 78u + c.dataBytes);
        EXPECT_EQ(r.CenterFreq, 7100000u);
        EXPECT_EQ(r.startTimestamp, kStart);
        EXPECT_EQ(r.endTimestsamp, kStart + c.seconds);
        EXPECT_EQ(r.dt2.totalSeconds() - r.dt1.totalSeconds(), static_cast<int64_t>(c.seconds));
        EXPECT_EQ(r.formatName, "Perseus");
    }
}

TEST_F(PerseusReader, StartZeroIs1970)
{
    RecordingFileClass r = openBytes("p.wav", perseusHeader(0, 16, 1000000, "data", 0), 86 + 1000000);
    EXPECT_EQ(r.dt1.sqlDate(), "1970-01-01");
    EXPECT_EQ(r.dt1.sqlTime(), "00:00:00");
    EXPECT_EQ(r.dt2.sqlTime(), "00:00:02");
}

TEST_F(PerseusReader, WrongDataChunkIsRejected)
{
    for (const bool silent : {false, true}) {
        messages.clear();
        RecordingFileClass r = openBytes("p.wav", perseusHeader(1, 16, 100000, "LIST"), 0, silent);
        EXPECT_EQ(messages, silent ? std::vector<std::string>{} : std::vector<std::string>{"Bad data chunk ID"});
        EXPECT_EQ(r.samples_per_sec, 0u);
        EXPECT_EQ(r.formatName, "");
        EXPECT_EQ(r.ReadStream->position(), 3000u);
    }
}

TEST_F(PerseusReader, DataOffsets)
{
    const std::pair<int64_t, uint64_t> rows[] = {{0, 86}, {512, 598}, {-86, 0}, {-1000, 0}, {INT64_MIN, 0}};
    for (const auto& [offset, start] : rows) {
        recordingSettings().setDataOffset(kOffsetPerseus, offset);
        RecordingFileClass r = openBytes("p.wav", perseusHeader(0, 16, 500000), 86 + 500000);
        EXPECT_EQ(r.dataStartPositon, start) << offset;
        EXPECT_EQ(r.ReadStream->position(), start) << offset;
    }
}

TEST_F(PerseusReader, LengthBeyondTheFileIsCut)
{
    // The header claims almost 4 GiB (all ones would be an unfinalised size);
    // the file holds 1.5 seconds after the data start.
    RecordingFileClass r = openBytes("p.wav", perseusHeader(0, 16, 0xFFFFFFF0), 86 + 750000);
    EXPECT_EQ(r.numberSeconds, 2u);  // the second that begins in the file counts
    EXPECT_EQ(r.data_len, 86u + 750000);
    EXPECT_EQ(r.endTimestsamp, kStart + 2);
}

}
