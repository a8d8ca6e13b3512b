// SDRuno (Studio1 format 2) reader: length from the two date records, byte
// rate from the word size, the samples from the data chunk's payload at 216.
#include "recording/recordingfixture.h"

namespace {

constexpr int64_t kStart = 1599252291;  // 2020-09-04 20:44:51

// RIFF/WAVE, 16-byte fmt, "auxi" 164 at 36 (start and stop records at 44
// and 60, frequency at 76), data chunk id at 208, size at 212.
std::vector<uint8_t> sdrunoHeader(uint32_t rate, uint16_t bits, uint32_t dataBytes, int64_t stop, const char* dataId = "data")
{
    testgen::ByteWriter w;
    w.text("RIFF").u32(208 + dataBytes).text("WAVEfmt ").u32(16).u16(1).u16(2).u32(rate).u32(rate * 4).u16(4).u16(bits);
    w.text("auxi").u32(164);
    testgen::dateRecord(w, kStart);
    testgen::dateRecord(w, stop);
    w.u32(3630000).padTo(208);
    w.text(dataId).u32(dataBytes);
    return w.take();
}

class SdrunoReader : public RecordingTest {};

TEST_F(SdrunoReader, Fields)
{
    struct Case {
        const char* why;
        uint32_t rate;
        uint16_t bits;
        uint32_t dataBytes;
        int64_t stop;
        uint64_t seconds, bandwidth, bytesPerSecond;
    };
    const Case cases[] = {
        {"2 MHz", 2000000, 16, 8000000, kStart + 1, 1, 1600000, 8000000},
        {"250 kHz 24 bit", 250000, 24, 1500000, kStart + 1, 1, 200000, 1500000},
        {"ten minutes by the dates", 8000, 16, 100, kStart + 600, 600, 6400, 32000},
        {"stop before start: the data", 8000, 16, 3 * 32000, kStart - 60, 3, 6400, 32000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The file holds what the dates say, so no length is cut.
        const uint64_t size = 224 + std::max<uint64_t>(c.dataBytes, c.seconds * c.bytesPerSecond);
        RecordingFileClass r = openBytes("SDRuno_x.wav", sdrunoHeader(c.rate, c.bits, c.dataBytes, c.stop), size);
        EXPECT_EQ(r.formatName, "SDRuno (Studio1 Type 2)");
        EXPECT_EQ(r.numberSeconds, c.seconds);
        EXPECT_EQ(r.Bandwidth, c.bandwidth);
        EXPECT_EQ(r.avg_bytes_per_sec, c.bytesPerSecond);
        EXPECT_EQ(r.data_len, c.dataBytes);
        EXPECT_EQ(r.CenterFreq, 3630000u);
        EXPECT_EQ(r.startTimestamp, static_cast<uint64_t>(kStart));
        EXPECT_EQ(r.endTimestsamp, static_cast<uint64_t>(kStart) + c.seconds);
        EXPECT_EQ(r.dataStartPositon, 216u);
    }
}

TEST_F(SdrunoReader, DayOfWeekAndMillisecondsAreNotRead)
{
    std::vector<uint8_t> h = sdrunoHeader(8000, 16, 32000, kStart + 1);
    RecordingFileClass a = openBytes("SDRuno_a.wav", h, 224 + 32000);
    for (const size_t at : {48, 58, 64, 74})
        h[at] = 0x5A;
    RecordingFileClass b = openBytes("SDRuno_b.wav", h, 224 + 32000);
    EXPECT_EQ(a.startTimestamp, b.startTimestamp);
    EXPECT_EQ(a.endTimestsamp, b.endTimestsamp);
    EXPECT_EQ(a.numberSeconds, b.numberSeconds);
}

TEST_F(SdrunoReader, DataOffsetAndMissingDataChunk)
{
    recordingSettings().setDataOffset(kOffsetStudio1Format2, 8);
    RecordingFileClass r = openBytes("SDRuno_x.wav", sdrunoHeader(8000, 16, 32000, kStart + 1), 224 + 32000);
    EXPECT_EQ(r.dataStartPositon, 224u);

    recordingSettings().prefsFileType = 9;
    RecordingFileClass bad = openBytes("x.wav", sdrunoHeader(8000, 16, 32000, kStart + 1, "LIST"));
    EXPECT_EQ(messages, std::vector<std::string>{"Bad data chunk ID"});
    EXPECT_EQ(bad.samples_per_sec, 0u);
    EXPECT_EQ(bad.ReadStream->position(), 3000u);
}

}
