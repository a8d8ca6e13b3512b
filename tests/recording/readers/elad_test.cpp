// ELAD reader: the data chunk after the auxi and elad chunks, length from
// the date records, byte rate from the word size.
#include "recording/recordingfixture.h"

namespace {

constexpr int64_t kStart = 1650000000;

// RIFF/WAVE, 16-byte fmt, "auxi" of `auxi` bytes at 36 (records at 44 and
// 60, frequency 76, bandwidth 88), "elad" of `elad` bytes, `extra` bytes of
// another chunk, then "data".
std::vector<uint8_t> eladHeader(uint32_t auxi, uint32_t elad, uint32_t rate, uint16_t bits, int64_t stop, uint32_t dataBytes, bool extraChunk = false)
{
    testgen::ByteWriter w;
    w.text("RIFF").u32(0).text("WAVEfmt ").u32(16).u16(1).u16(2).u32(rate).u32(rate * 4).u16(4).u16(bits);
    w.text("auxi").u32(auxi);
    testgen::dateRecord(w, kStart);
    testgen::dateRecord(w, stop);
    w.u32(14200000).u32(0).u32(0).u32(192000).padTo(44 + auxi);
    w.text("elad").u32(elad).zeros(elad);
    if (extraChunk)
        w.text("LIST").u32(4).zeros(4);
    w.text("data").u32(dataBytes);
    return w.take();
}

class EladReader : public RecordingTest {};

TEST_F(EladReader, Fields)
{
    struct Case {
        const char* why;
        uint32_t auxi, elad, rate;
        uint16_t bits;
        int64_t stop;
        uint64_t dataStart, seconds, bytesPerSecond;
    };
    const Case cases[] = {
        {"164 and 28: data at 244", 164, 28, 250000, 16, kStart + 1, 252, 1, 1000000},
        {"24 bit: six bytes a pair", 164, 28, 250000, 24, kStart + 1, 252, 1, 1500000},
        {"32 bit: eight bytes a pair", 164, 28, 250000, 32, kStart + 1, 252, 1, 2000000},
        {"stop equals start", 164, 28, 1000, 16, kStart, 252, 0, 4000},
        {"one hour by the dates", 164, 28, 1000, 16, kStart + 3600, 252, 3600, 4000},
        {"data header beyond the header block", 1500, 1500, 1000, 16, kStart + 2, 3060, 2, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const uint64_t size = c.dataStart + std::max<uint64_t>(c.seconds, 1) * c.bytesPerSecond;
        RecordingFileClass r = openBytes("e.wav", eladHeader(c.auxi, c.elad, c.rate, c.bits, c.stop, 1234), size);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(r.formatName, "Elad");
        EXPECT_EQ(r.dataStartPositon, c.dataStart);
        EXPECT_EQ(r.numberSeconds, c.seconds);
        EXPECT_EQ(r.avg_bytes_per_sec, c.bytesPerSecond);
        EXPECT_EQ(r.data_len, 1234u);
        EXPECT_EQ(r.Bandwidth, 192000u);
        EXPECT_EQ(r.CenterFreq, 14200000u);
        EXPECT_EQ(r.endTimestsamp - r.startTimestamp, c.seconds);
    }
}

TEST_F(EladReader, AChunkBeforeTheDataIsRejected)
{
    for (const bool silent : {false, true}) {
        messages.clear();
        RecordingFileClass r = openBytes("e.wav", eladHeader(164, 28, 1000, 16, kStart + 1, 4000, true), 0, silent);
        EXPECT_EQ(messages, silent ? std::vector<std::string>{} : std::vector<std::string>{"Bad data chunk ID"});
        EXPECT_EQ(r.formatName, "");
        EXPECT_EQ(r.data_len, 0u);
        EXPECT_EQ(r.ReadStream->position(), 3000u);
    }
}

TEST_F(EladReader, ForcedWithAnAuxiLengthAboveTheCap)
{
    // A = 1500 although the chunk says 2000: the elad id is looked for at 1544,
    // its length at 1548 and "data" at 1552 + E.
    std::vector<uint8_t> h = eladHeader(2000, 28, 1000, 16, kStart + 1, 4000);
    recordingSettings().prefsFileType = 11;
    RecordingFileClass r = openBytes("e.wav", h, 10000);
    EXPECT_EQ(messages, std::vector<std::string>{"Bad data chunk ID"});

    testgen::ByteWriter w;
    w.bytes(std::vector<uint8_t>(h.begin(), h.begin() + 1548)).u32(28).zeros(28).text("data").u32(4000);
    messages.clear();
    RecordingFileClass ok = openBytes("e.wav", w.take(), 10000);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ok.dataStartPositon, 1500u + 28 + 60);
}

}
