// SDR Console RF64 reader: header text from the low bytes of the words from
// 44, data start 34 past the first zero word from 576, data length from the
// file's size, UTC offset added.
#include "recording/recordingfixture.h"

namespace {

// "RF64....WAVE" and 32 bytes, then `text` as 16-bit words from 44, then
// words of 'x' up to 6000 bytes; `zeroWords` are put at the given offsets.
std::vector<uint8_t> rf64Header(const std::string& text, std::initializer_list<size_t> zeroWords = {}, size_t size = 6000)
{
    testgen::ByteWriter w;
    w.text("RF64").u32(0xFFFFFFFF).text("WAVE").padTo(44).utf16(text);
    while (w.size() + 2 <= size)
        w.u16('x');
    std::vector<uint8_t> b = w.take();
    for (const size_t at : zeroWords)
        b[at] = b[at + 1] = 0;
    return b;
}

std::string keys(uint64_t bits, uint64_t rate, uint64_t bytesPerSecond = 0)
{
    return "BitsPerSample=\"" + std::to_string(bits) + "\" SampleRate=\"" + std::to_string(rate) + "\" BytesPerSecond=\"" +
           std::to_string(bytesPerSecond) + "\" RadioCenterFreq=\"10000000\" UTCSeconds=\"1700000000.7\" ";
}

class Rf64Reader : public RecordingTest {};

TEST_F(Rf64Reader, SecondsByWordSize)
{
    // data_len 8,000,000 at 100,000 samples per second: q = 80.
    const std::pair<uint64_t, uint64_t> rows[] = {{32, 10}, {24, 13}, {16, 20}, {8, 80}};
    for (const auto& [bits, seconds] : rows) {
        SCOPED_TRACE(bits);
        RecordingFileClass r = openBytes("r.wav", rf64Header(keys(bits, 100000)), 8000000 + 3000);
        EXPECT_EQ(r.formatName, "SDR Console RF64");
        EXPECT_EQ(r.data_len, 8000000u);
        EXPECT_EQ(r.numberSeconds, seconds);
        EXPECT_EQ(r.bits_per_sample, bits);
        EXPECT_EQ(r.samples_per_sec, 100000u);
        EXPECT_EQ(r.Bandwidth, 80000u);
        EXPECT_EQ(r.CenterFreq, 10000000u);
        EXPECT_EQ(r.startTimestamp, 1700000000u);
        EXPECT_EQ(r.endTimestsamp, 1700000000u + seconds);
        EXPECT_EQ(r.endTimestamp, r.endTimestsamp);
        EXPECT_EQ(r.filelength, 0u);
    }
}

TEST_F(Rf64Reader, DataStartFollowsTheFirstZeroWord)
{
    struct Case {
        const char* why;
        std::initializer_list<size_t> zeros;
        uint64_t dataStart;
    };
    const Case cases[] = {
        {"none: 1044 + 34", {}, 1078},
        {"at 576", {576}, 610},
        {"before 576 is not looked at", {574}, 1078},
        {"first of two", {700, 600}, 634},
        {"at 5076, the last word looked at", {5076}, 5110},
        {"at 5078 is not", {5078}, 1078},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RecordingFileClass r = openBytes("r.wav", rf64Header(keys(16, 1000), c.zeros), 20000);
        EXPECT_EQ(r.dataStartPositon, c.dataStart);
        EXPECT_EQ(r.ReadStream->position(), c.dataStart);
    }
    // A word whose low byte is 0 but high byte is not stops nothing.
    std::vector<uint8_t> h = rf64Header(keys(16, 1000), {700});
    h[600] = 0, h[601] = 1;
    EXPECT_EQ(openBytes("r.wav", h, 20000).dataStartPositon, 734u);
}

TEST_F(Rf64Reader, TextKeepsCodes32To122WithoutQuotes)
{
    // '{' (123) and bytes above 122 never reach the text, nor odd bytes.
    std::vector<uint8_t> h = rf64Header("Sample{Rate=\"48000\" BitsPerSample=16 ");
    EXPECT_EQ(openBytes("r.wav", h, 20000).samples_per_sec, 48000u);
}

// UTCSeconds is UTC already, as in the WAV recordings.
TEST_F(Rf64Reader, UtcOffsetDoesNotMoveTheStart)
{
    recordingSettings().prefsUtcOffset = -5;
    RecordingFileClass r = openBytes("r.wav", rf64Header(keys(16, 1000)), 3000 + 40000);
    EXPECT_EQ(r.startTimestamp, 1700000000u);  // 1700000000.7, truncated
    EXPECT_EQ(r.dt1.unixSeconds(), 1700000000);
    EXPECT_EQ(r.endTimestsamp, r.startTimestamp + 10);
    EXPECT_EQ(r.endTimestamp, r.endTimestsamp);
}

TEST_F(Rf64Reader, ShortFilesAndZeroRate)
{
    // A file shorter than the 6000-byte block: text and scan end with it.
    RecordingFileClass r = openBytes("r.wav", rf64Header(keys(16, 1000), {}, 4000), 4000);
    EXPECT_EQ(r.samples_per_sec, 1000u);
    EXPECT_EQ(r.data_len, 1000u);
    EXPECT_EQ(r.dataStartPositon, 1078u);
    RecordingFileClass zero = openBytes("r.wav", rf64Header(keys(16, 0)), 100000);
    EXPECT_EQ(zero.numberSeconds, 0u);
    EXPECT_EQ(zero.Bandwidth, 0u);
}

TEST_F(Rf64Reader, ForcedOnAnyFile)
{
    recordingSettings().prefsFileType = 5;
    RecordingFileClass r = openBytes("r.wav", std::vector<uint8_t>(3000, 0), 3000);
    EXPECT_EQ(r.formatName, "SDR Console RF64");
    EXPECT_EQ(r.data_len, 0u);
    EXPECT_EQ(r.numberSeconds, 0u);
    EXPECT_EQ(r.dataStartPositon, 576u + 34);
}

}
