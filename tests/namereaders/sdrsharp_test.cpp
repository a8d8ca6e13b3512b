#include "readerfixture.h"

namespace namereaders {
namespace {

constexpr uint32_t kRate = 1000;        // 16-bit I/Q: 4000 bytes a second
constexpr size_t kFile = 46 + 3 * 4000 + 100;

class SdrSharpReader : public ReaderTest {};

TEST_F(SdrSharpReader, NamesByCharacterPosition)
{
    checkNames(folder, {
        {"SDRSharp_20230101_123456Z_7100000Hz_IQ.wav", "2023-01-01 12:34:56", 7100000},
        {"SDRSharp_20240229_000000Z_14074000.9Hz_IQ.wav", "2024-02-29 00:00:00", 14074000},  // leap day; fraction cut
        {"SDRSharp_20230101_123456Z_Hz_IQ.wav", "2023-01-01 12:34:56", 0},  // 35 characters: empty frequency
        {"SDRSharp_20230101_123456", "2023-01-01 12:34:56", 0},             // shorter than the scheme
        {"sdrsharp_20231231_235959Z_7100000Hz_AF.wav", "2023-12-31 23:59:59", 7100000},
        {"anything_20230101_123456Z_7100000Hz_IQ.wav", "2023-01-01 12:34:56", 7100000},  // forced SDR#: positions only
        {"SDRSharp_20231301_123456Z_7100000Hz_IQ.wav", nullptr, 0},  // month 13
        {"SDRSharp_20230231_123456Z_7100000Hz_IQ.wav", nullptr, 0},  // 31 February
        {"SDRSharp_20230229_123456Z_7100000Hz_IQ.wav", nullptr, 0},  // 2023 is no leap year
        {"SDRSharp_20230101_243456Z_7100000Hz_IQ.wav", nullptr, 0},  // hour 24
        {"SDRSharp_2023011_123456Z_7100000Hz_IQ.wav", nullptr, 0},   // a digit missing shifts every field
        {"SDRSharp_19691231_235959Z_7100000Hz_IQ.wav", nullptr, 0},  // before 1970
        {"SDRSharp_.wav", nullptr, 0},
        {"recording.wav", nullptr, 0},
        {"", nullptr, 0},
        }, wavFile(kFile, kRate, 16, 18).bytes, "SDR#",
        [](RecordingFileClass& r, const auto& block, const char* name) {
            r.OpenSdrSharpFile(block, name);
            return !r.formatName.empty();
        },
        [](const RecordingFileClass&) {}, [](const RecordingFileClass&) {});
}

// The frequency honours its unit; early names without the Z (and without
// "_IQ") show the recorder's local clock, which the UTC offset moves.
TEST_F(SdrSharpReader, FrequencyUnitsAndLocalClockNames)
{
    struct Case {
        const char* name;
        const char* start;
        uint64_t hz;
        int64_t utcOffsetHours;  // applied to the stamps
    };
    const Case cases[] = {
        {"SDRSharp_20140728_132746Z_227360kHz_IQ.wav", "2014-07-28 13:27:46", 227360000, 0},
        {"SDRSharp_20190521_170204Z_137500000Hz_IQ.wav", "2019-05-21 17:02:04", 137500000, 0},
        {"SDRSharp_20190521_170204Z_137.5MHz_IQ.wav", "2019-05-21 17:02:04", 137500000, 0},
        {"SDRSharp_20190521_170204Z_7074.25KHZ_IQ.wav", "2019-05-21 17:02:04", 7074250, 0},
        {"SDRSharp_20130101_123456_7100000Hz.wav", "2013-01-01 12:34:56", 7100000, 3},
        {"SDRSharp_20130101_123456_7100kHz_IQ.wav", "2013-01-01 12:34:56", 7100000, 3},
    };
    recordingSettings().prefsUtcOffset = 3;  // names with the Z are UTC already
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFileClass r;
        const auto block = prepare(r, folder, "f.wav", wavFile(kFile, kRate, 16, 18).bytes);
        r.OpenSdrSharpFile(block, c.name);
        EXPECT_EQ(r.formatName, "SDR#");
        EXPECT_EQ(r.CenterFreq, c.hz);
        EXPECT_EQ(clockText(r.dt1), c.start);
        expectConsistentTimes(r, c.utcOffsetHours);
    }
}

// SDR# writes a 16-byte fmt chunk: the samples follow the data chunk at 44.
TEST_F(SdrSharpReader, SamplesFollowTheDataChunk)
{
    for (const uint32_t fmtBytes : {16u, 18u}) {
        RecordingFileClass r;
        const auto block = prepare(r, folder, "f.wav", wavFile(kFile, kRate, 16, fmtBytes).bytes);
        r.OpenSdrSharpFile(block, "SDRSharp_20230101_123456Z_7100000Hz_IQ.wav");
        EXPECT_EQ(r.dataStartPositon, 28u + fmtBytes) << fmtBytes;
    }
}

TEST_F(SdrSharpReader, HeaderFieldsAndLength)
{
    RecordingFileClass r;
    r.endTimestamp = 77;
    const auto block = prepare(r, folder, "f.wav", wavFile(kFile, kRate, 16, 18).bytes);
    r.OpenSdrSharpFile(block, "SDRSharp_20230101_123456Z_7100000Hz_IQ.wav");
    EXPECT_EQ(r.filelength, kFile - 8);  // the RIFF size
    EXPECT_EQ(r.samples_per_sec, kRate);
    EXPECT_EQ(r.avg_bytes_per_sec, 4 * kRate);
    EXPECT_EQ(r.bits_per_sample, 16u);
    EXPECT_EQ(r.Bandwidth, kRate);
    EXPECT_EQ(r.numberSeconds, 3u);
    EXPECT_EQ(r.startTimestamp, 1672576496u);
    EXPECT_EQ(r.endTimestsamp, 1672576499u);
    EXPECT_EQ(r.endTimestamp, 77u);  // the second end field is not this reader's
    EXPECT_EQ(r.dataStartPositon, 46u);
    EXPECT_EQ(r.ReadStream->position(), 46u);
}

TEST_F(SdrSharpReader, DataOffsetMovesTheFirstSample)
{
    struct Case { int64_t offset; uint64_t first; };
    const Case cases[] = {{0, 46}, {44, 90}, {-46, 0}, {-1000, 0}};
    for (const Case& c : cases) {
        recordingSettings().setDataOffset(kOffsetSdrSharp, c.offset);
        recordingSettings().setDataOffset(kOffsetSdrSharpBaseband, 999);  // another format's offset plays no part
        RecordingFileClass r;
        const auto block = prepare(r, folder, "f.wav", wavFile(kFile, kRate, 16, 18).bytes);
        r.OpenSdrSharpFile(block, "SDRSharp_20230101_123456Z_7100000Hz_IQ.wav");
        EXPECT_EQ(r.dataStartPositon, c.first) << c.offset;
        EXPECT_EQ(r.ReadStream->position(), c.first) << c.offset;
    }
}

TEST_F(SdrSharpReader, LengthNeverExceedsTheSamplesInTheFile)
{
    struct Case { const char* why; uint32_t riffSize; uint32_t byteRate; uint64_t seconds; };
    const Case cases[] = {
        {"RIFF size 0 (never finalised): what the file holds", 0, 4000, 3},
        {"RIFF size below one second", 3999, 4000, 0},
        {"byte rate 0", kFile - 8, 0, 0},
        {"RIFF size of all ones", 0xFFFFFFFFu, 4000, 3},
        {"byte rate 1 with a huge RIFF size", 0xFFFFFFFFu, 1, kFile - 46},
        // The RIFF size counts 38 header bytes: with 3 s + 3990 bytes of samples
        // it would claim 4 s, one more than the samples hold.
        {"header bytes do not make a second", 38 + 3 * 4000 + 3990, 4000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RecordingFileClass r;
        const auto block = prepare(r, folder, "f.wav", wavFile(kFile, kRate, 16, 18).u32(4, c.riffSize).u32(28, c.byteRate).bytes);
        r.OpenSdrSharpFile(block, "SDRSharp_20230101_123456Z_7100000Hz_IQ.wav");
        EXPECT_EQ(r.numberSeconds, c.seconds);
        expectConsistentTimes(r);
    }
}

TEST_F(SdrSharpReader, RejectedNameMarksAReusedObjectEmpty)
{
    RecordingFileClass r;
    r.numberSeconds = 60;
    r.formatName = "Perseus";
    r.CenterFreq = 5;
    const auto block = prepare(r, folder, "f.wav", wavFile(kFile, kRate, 16, 18).bytes);
    r.OpenSdrSharpFile(block, "SDRSharp_20231301_123456Z_7100000Hz_IQ.wav");
    EXPECT_EQ(r.numberSeconds, 0u);
    EXPECT_EQ(r.CenterFreq, 5u);  // nothing else written
    EXPECT_EQ(r.filelength, 0u);
}

}  // namespace
}  // namespace namereaders
