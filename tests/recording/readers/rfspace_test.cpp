// RFSpace reader: the date pair at 46, frequency and bandwidth from the auxi
// chunk, length from the data, the samples from the data chunk's payload
// (158 only in a file without a data chunk).
#include "recording/recordingfixture.h"

namespace {

// RIFF/WAVE, 18-byte fmt, "auxi" of 68 bytes at 38 (records at 46 and 62,
// frequency at 78, bandwidth at 90), "data" at 114.
std::vector<uint8_t> rfspaceHeader(int64_t start, int64_t stop, uint32_t byteRate, uint32_t dataBytes)
{
    testgen::ByteWriter w;
    w.text("RIFF").u32(114 + dataBytes).text("WAVEfmt ").u32(18).u16(1).u16(2).u32(byteRate / 4).u32(byteRate).u16(4).u16(16).u16(0);
    w.text("auxi").u32(68);
    testgen::dateRecord(w, start);
    testgen::dateRecord(w, stop);
    w.u32(5000000).u32(0).u32(0).u32(40000).padTo(114);
    w.text("data").u32(dataBytes);
    return w.take();
}

class RfSpaceReader : public RecordingTest {};

TEST_F(RfSpaceReader, Kind2)
{
    struct Case {
        const char* why;
        int64_t start, stop;
        uint32_t byteRate, dataBytes;
        uint64_t seconds;
    };
    const Case cases[] = {
        {"1970 start", 0, 10, 250000, 1000000, 4},
        {"100 seconds after 1970", 100, 110, 250000, 999999, 3},
        {"stop before start: end from the data", 1700000000, 1600000000, 250000, 1000000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RecordingFileClass r = openBytes("r.wav", rfspaceHeader(c.start, c.stop, c.byteRate, c.dataBytes), 158 + c.dataBytes);
        EXPECT_TRUE(logged("Open file of type rf space 2"));
        EXPECT_EQ(r.formatName, "RFSpace");
        EXPECT_EQ(r.startTimestamp, static_cast<uint64_t>(c.start));
        EXPECT_EQ(r.endTimestsamp, static_cast<uint64_t>(c.start) + c.seconds);
        EXPECT_EQ(r.dt2.unixSeconds(), c.stop);
        EXPECT_EQ(r.numberSeconds, c.seconds);
        EXPECT_EQ(r.data_len, c.dataBytes);
        EXPECT_EQ(r.CenterFreq, 5000000u);
        EXPECT_EQ(r.Bandwidth, 40000u);
        EXPECT_EQ(r.filelength, 114u + c.dataBytes);
        EXPECT_EQ(r.dataStartPositon, 122u);
    }
}

TEST_F(RfSpaceReader, DayOfWeekMillisecondsAndOffset)
{
    std::vector<uint8_t> h = rfspaceHeader(1700000000, 1700000004, 250000, 1000000);
    for (const size_t at : {50, 60, 66, 76})
        h[at] = 0x33;
    recordingSettings().setDataOffset(kOffsetRfSpace, 100);
    RecordingFileClass r = openBytes("r.wav", h, 258 + 1000000);
    EXPECT_EQ(r.startTimestamp, 1700000000u);
    EXPECT_EQ(r.dt2.unixSeconds(), 1700000004);
    EXPECT_EQ(r.dataStartPositon, 222u);
}

TEST_F(RfSpaceReader, PlainWaveFileIsKind1WithoutFrequencyOrStart)
{
    testgen::RecordingParams s;
    s.format = "rfspace1";
    s.sampleRate = 8000;
    s.seconds = 2;
    s.signal.amplitude = 0.9;  // sample bytes where kind 2 keeps its dates
    RecordingFileClass r = open(generate(s).path);
    EXPECT_TRUE(logged("Open file of type rf space 1"));
    EXPECT_EQ(r.data_len, 64000u);
    EXPECT_EQ(r.numberSeconds, 2u);
    EXPECT_EQ(r.CenterFreq, 0u);
    EXPECT_EQ(r.Bandwidth, 8000u);
    EXPECT_EQ(r.startTimestamp, 0u);
    EXPECT_EQ(r.endTimestsamp, 2u);
    EXPECT_EQ(r.dataStartPositon, 44u);
}

TEST_F(RfSpaceReader, ForcedOnAnyRiffWaveFileReadsKind2Offsets)
{
    testgen::RecordingParams s;
    s.format = "perseus";
    s.seconds = 0.1;
    recordingSettings().prefsFileType = 3;
    RecordingFileClass r = open(generate(s).path);
    EXPECT_TRUE(logged("Open file of type rf space 2"));
    EXPECT_EQ(r.formatName, "RFSpace");
    EXPECT_EQ(r.samples_per_sec, 125000u);  // the fmt chunk's rate
    EXPECT_EQ(r.dataStartPositon, 86u);     // the data chunk's payload
}

// An unfinalised recording (data size 0 or all ones) holds what the file
// holds; without any data chunk the samples start at 158.
TEST_F(RfSpaceReader, DataSizeFromTheFileWhenTheHeaderHasNone)
{
    for (const uint32_t declared : {0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(declared);
        RecordingFileClass r = openBytes("r.wav", rfspaceHeader(100, 110, 250000, declared), 122 + 500000);
        EXPECT_EQ(r.data_len, 500000u);
        EXPECT_EQ(r.numberSeconds, 2u);
        EXPECT_EQ(r.dataStartPositon, 122u);
    }
    std::vector<uint8_t> h = rfspaceHeader(100, 110, 250000, 500000);
    h[114] = 'D';  // no chunk called "data" any more
    RecordingFileClass r = openBytes("r.wav", h, 158 + 500000);
    EXPECT_EQ(r.dataStartPositon, 158u);
    EXPECT_EQ(r.data_len, 500000u);
}

TEST_F(RfSpaceReader, ZeroByteRate)
{
    RecordingFileClass r = openBytes("r.wav", rfspaceHeader(100, 110, 0, 1000000), 158 + 1000000);
    EXPECT_EQ(r.numberSeconds, 0u);
    EXPECT_EQ(r.endTimestsamp, 100u);
}

}
