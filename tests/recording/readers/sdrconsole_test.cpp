// SDR Console WAV reader: values from the UTF-16 header text by key, the
// rate quotient divided by the frame size, the samples from the data chunk's
// payload at n + 54.
#include "recording/recordingfixture.h"

namespace {

// RIFF/WAVE, 18-byte fmt, "auxi" at 38 with n bytes of UTF-16 text (padded
// with blanks), "data" at n + 46 with its size at n + 50.
std::vector<uint8_t> consoleHeader(const std::string& text, uint32_t n, uint32_t dataBytes, const char* dataId = "data")
{
    testgen::ByteWriter w;
    w.text("RIFF").u32(0).text("WAVEfmt ").u32(18).u16(3).u16(2).u32(1).u32(1).u16(8).u16(32).u16(0);
    w.text("auxi").u32(n);
    std::string body = text;
    body.resize(n / 2, ' ');
    w.utf16(body);
    if (n % 2)
        w.u8(' ');
    w.text(dataId).u32(dataBytes);
    return w.take();
}

std::string keys(uint64_t bits, uint64_t bytesPerSecond, uint64_t rate, const char* quote = "\"")
{
    const std::string q = quote;
    return "<Definition RadioCenterFreq=" + q + "145500000" + q + " SampleRate=" + q + std::to_string(rate) + q + " BitsPerSample=" + q +
           std::to_string(bits) + q + " BytesPerSecond=" + q + std::to_string(bytesPerSecond) + q + " UTCSeconds=" + q + "1700000000" + q + "/>";
}

class SdrConsoleReader : public RecordingTest {};

TEST_F(SdrConsoleReader, Fields)
{
    struct Case {
        const char* why;
        std::string text;
        uint32_t n;
        uint32_t dataBytes;
        uint64_t rate, bits, seconds, bandwidth;
    };
    const Case cases[] = {
        {"n 1414: value right after =", keys(16, 4000, 1000, ""), 1414, 40000, 1000, 16, 10, 800},
        {"n 1416: one character skipped", keys(16, 4000, 1000), 1416, 40000, 1000, 16, 10, 800},
        {"24 bit: rate quotient / 6", keys(24, 6000, 1000), 1416, 40000, 1000, 24, 6, 800},
        {"32 bit: rate quotient / 8", keys(32, 8000, 1000), 1416, 40000, 1000, 32, 5, 800},
        {"32 bit: 8 bytes a frame, not 6", keys(32, 8000, 1000), 1416, 80000, 1000, 32, 10, 800},
        {"rate 11", keys(16, 0, 11), 1416, 4400, 11, 16, 100, 8},
        {"rate 0", keys(16, 4000, 0), 1416, 40000, 0, 16, 0, 0},
    };
    recordingSettings().prefsUtcOffset = -5;  // not used by this reader
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<uint8_t> h = consoleHeader(c.text, c.n, c.dataBytes);
        RecordingFileClass r = openBytes("c.wav", h, h.size() + c.dataBytes);
        EXPECT_TRUE(logged("Open file of type sdr radio"));
        EXPECT_EQ(r.formatName, "SDR Console");
        EXPECT_EQ(r.samples_per_sec, c.rate);
        EXPECT_EQ(r.bits_per_sample, c.bits);
        EXPECT_EQ(r.numberSeconds, c.seconds);
        EXPECT_EQ(r.Bandwidth, c.bandwidth);
        EXPECT_EQ(r.CenterFreq, 145500000u);
        EXPECT_EQ(r.data_len, c.dataBytes);
        EXPECT_EQ(r.startTimestamp, 1700000000u);
        EXPECT_EQ(r.dt1.totalSeconds(), 1700000000 + PlatformDate::kUnixTo1904);
        EXPECT_EQ(r.filelength, 0u);
        EXPECT_EQ(r.dataStartPositon, c.n + 54u);
    }
}

TEST_F(SdrConsoleReader, UnquotedValuesAfterALongChunkLoseTheirFirstCharacter)
{
    const std::vector<uint8_t> h = consoleHeader(keys(16, 4000, 48000, ""), 1416, 40000);
    RecordingFileClass r = openBytes("c.wav", h, h.size() + 40000);
    EXPECT_EQ(r.samples_per_sec, 8000u);
    EXPECT_EQ(r.bits_per_sample, 6u);
    EXPECT_EQ(r.CenterFreq, 45500000u);
}

TEST_F(SdrConsoleReader, DataOffsetMovesTheDataStart)
{
    const std::vector<uint8_t> h = consoleHeader(keys(16, 4000, 1000), 1414, 40000);
    recordingSettings().setDataOffset(kOffsetSdrConsole, 10);
    RecordingFileClass r = openBytes("c.wav", h, 4000);
    EXPECT_EQ(r.dataStartPositon, 1414u + 54 + 10);
}

TEST_F(SdrConsoleReader, WrongDataChunk)
{
    for (const bool silent : {false, true}) {
        messages.clear();
        RecordingFileClass r = openBytes("c.wav", consoleHeader(keys(16, 4000, 1000), 1416, 40000, "LIST"), 50000, silent);
        EXPECT_EQ(messages, silent ? std::vector<std::string>{} : std::vector<std::string>{"Bad data chunk ID"});
        EXPECT_EQ(r.samples_per_sec, 0u);
        EXPECT_EQ(r.formatName, "");
    }
}

TEST_F(SdrConsoleReader, ForcedWithAChunkLengthBeyondTheFile)
{
    std::vector<uint8_t> h = consoleHeader(keys(16, 4000, 1000), 1416, 40000);
    h[42] = 0xFF, h[43] = 0xFF, h[44] = 0xFF, h[45] = 0x7F;  // n = 2^31 - 1
    recordingSettings().prefsFileType = 4;
    RecordingFileClass r = openBytes("c.wav", h, 50000);
    EXPECT_EQ(messages, std::vector<std::string>{"Bad data chunk ID"});
}

}
