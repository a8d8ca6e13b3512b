#include "readerfixture.h"

namespace namereaders {
namespace {

class SdrConnectReader : public ReaderTest {};

constexpr const char* kName = "SDRconnect_IQ_20240131_235959_7100000HZ.wav";
constexpr uint32_t kRate = 1000;

// The small layout: RIFF, a 28-byte JUNK chunk, a 16-byte fmt chunk, data at 80.
HeaderBytes smallFile(size_t fileSize, uint32_t rate, uint16_t bits, uint32_t dataSize)
{
    HeaderBytes h(fileSize);
    h.text(0, "RIFF").u32(4, static_cast<uint32_t>(fileSize - 8)).text(8, "WAVEJUNK").u32(16, 28);
    h.text(48, "fmt ").u32(52, 16).u16(56, 1).u16(58, 2).u32(60, rate).u32(64, rate * bits / 4).u16(68, bits / 4).u16(70, bits);
    h.text(72, "data").u32(76, dataSize);
    return h;
}

// The large layout: RF64 with a ds64 chunk in the JUNK chunk's place.
HeaderBytes largeFile(size_t fileSize, uint32_t rate, uint16_t bits, uint64_t dataSize)
{
    HeaderBytes h = smallFile(fileSize, rate, bits, 0xFFFFFFFFu);
    h.text(0, "RF64").u32(4, 0xFFFFFFFFu).text(8, "WAVEds64").u32(16, 28);
    h.u64(20, fileSize - 8).u64(28, dataSize).u64(36, dataSize / (bits / 4)).u32(44, 0);
    return h;
}

constexpr size_t kFile = 80 + 3 * 4000 + 10;

TEST_F(SdrConnectReader, FiveFieldsOfTheName)
{
    checkNames(folder, {
        {kName, "2024-01-31 23:59:59", 7100000},
        {"SDRconnect_IQ_20240131_235959_7100000.5HZ.wav", "2024-01-31 23:59:59", 7100000},
        {"sdrconnect_iq_20240809_090807_14200000HZ.wav", "2024-08-09 09:08:07", 14200000},  // zero-padded pieces
        {"SDRconnect_IQ_20240131Z_235959Z_HZ.wav", "2024-01-31 23:59:59", 0},  // characters past the digits unread
        {"SDRconnect_IQ_20240131_235959_7100000_HZ.wav", nullptr, 0},  // six fields
        {"SDRconnect_IQ_20240131.wav", nullptr, 0},                    // three fields
        {"SDRconnectX_IQ_20240131_235959_7100000HZ.wav", nullptr, 0},  // whole fields are compared
        {"SDRconnect_IQX_20240131_235959_7100000HZ.wav", nullptr, 0},
        {"SDRconnect_IQ_20241301_235959_7100000HZ.wav", nullptr, 0},   // month 13
        {"SDRconnect_IQ_20240100_235959_7100000HZ.wav", nullptr, 0},   // day 00
        {"SDRconnect_IQ_20240131_240000_7100000HZ.wav", nullptr, 0},   // hour 24
        {"SDRconnect_IQ_2024013_235959_7100000HZ.wav", nullptr, 0},
        {"SDRconnect_IQ____", nullptr, 0},
        }, smallFile(kFile, kRate, 16, 3 * 4000).bytes, "SDRconnect",
        [](RecordingFileClass& r, const auto& block, const char* name) {
            r.OpenSDRconnectFile(block, name, r.theFile);
            return !r.formatName.empty();
        },
        [](const RecordingFileClass& r) { EXPECT_EQ(r.numberSeconds, 3u); },
        [](const RecordingFileClass& r) {
            EXPECT_EQ(r.filelength, 0u);
            EXPECT_EQ(r.samples_per_sec, 0u);
        });
}

TEST_F(SdrConnectReader, TwoLayoutsAndTheWordSizes)
{
    struct Case { const char* why; HeaderBytes header; uint64_t rate, bits, byteRate, dataLen, seconds; };
    const Case cases[] = {
        {"small, 16 bit", smallFile(kFile, kRate, 16, 12000), kRate, 16, 4000, 12000, 3},
        {"small, 24 bit", smallFile(80 + 2 * 6000, kRate, 24, 12000), kRate, 24, 6000, 12000, 2},
        {"small, 32 bit", smallFile(80 + 2 * 8000, kRate, 32, 16000), kRate, 32, 8000, 16000, 2},
        {"small, 8 bit", smallFile(80 + 2 * 2000 + 1000, kRate, 8, 5000), kRate, 8, 2000, 5000, 2},
        {"large, 16 bit", largeFile(kFile, kRate, 16, 12000), kRate, 16, 4000, 12000, 3},
        {"large, data size beyond the file", largeFile(kFile, kRate, 16, uint64_t{1} << 40), kRate, 16, 4000, uint64_t{1} << 40, 3},
        {"large, data size all ones (unfinalised): what the file holds", largeFile(kFile, kRate, 16, UINT64_MAX), kRate, 16, 4000, kFile - 80, 3},
        {"small, data size 0 (unfinalised): what the file holds", smallFile(kFile, kRate, 16, 0), kRate, 16, 4000, kFile - 80, 3},
        {"small, 2.9 s of data", smallFile(kFile, kRate, 16, 11600), kRate, 16, 4000, 11600, 2},
        {"small, word size 12", smallFile(kFile, kRate, 12, 12000), kRate, 12, 0, 12000, 0},
        {"small, rate 0", smallFile(kFile, 0, 16, 12000), 0, 16, 0, 12000, 0},
        {"plain WAVE fmt", wavFile(kFile, kRate), 0, 0, 0, 0, 0},
        {"RF64 without ds64", largeFile(kFile, kRate, 16, 12000).text(12, "JUNK"), 0, 0, 0, 0, 0},
        {"JUNK body of 32 bytes", smallFile(kFile, kRate, 16, 12000).text(48, "xxxxfmt "), 0, 0, 0, 0, 0},
        {"chunk between fmt and data", smallFile(kFile, kRate, 16, 12000).text(72, "fact"), 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RecordingFileClass r;
        const auto block = prepare(r, folder, "f.wav", c.header.bytes);
        r.OpenSDRconnectFile(block, kName, r.theFile);
        EXPECT_EQ(r.filelength, c.header.bytes.size());
        EXPECT_EQ(r.samples_per_sec, c.rate);
        EXPECT_EQ(r.Bandwidth, c.rate);
        EXPECT_EQ(r.bits_per_sample, c.bits);
        EXPECT_EQ(r.avg_bytes_per_sec, c.byteRate);
        EXPECT_EQ(r.data_len, c.dataLen);
        EXPECT_EQ(r.numberSeconds, c.seconds);
        EXPECT_EQ(r.CenterFreq, 7100000u);
        EXPECT_EQ(r.startTimestamp, 1706745599u);
        EXPECT_EQ(r.dataStartPositon, 80u);
        expectConsistentTimes(r);
    }
}

TEST_F(SdrConnectReader, NegativeWordSizeIsWidenedWithItsSign)
{
    RecordingFileClass r;
    const auto block = prepare(r, folder, "f.wav", smallFile(kFile, kRate, 16, 12000).u16(70, 0xFFF0).bytes);
    r.OpenSDRconnectFile(block, kName, r.theFile);
    EXPECT_EQ(r.bits_per_sample, static_cast<uint64_t>(-16));
    EXPECT_EQ(r.avg_bytes_per_sec, 0u);
    EXPECT_EQ(r.numberSeconds, 0u);
}

TEST_F(SdrConnectReader, AReusedObjectKeepsNoByteRateOfTheFileBefore)
{
    RecordingFileClass r;
    r.avg_bytes_per_sec = 8000;
    r.formatName = "SDR#";
    const auto block = prepare(r, folder, "f.wav", smallFile(kFile, kRate, 12, 12000).bytes);
    r.OpenSDRconnectFile(block, kName, r.theFile);
    EXPECT_EQ(r.avg_bytes_per_sec, 0u);
    EXPECT_EQ(r.numberSeconds, 0u);
    EXPECT_EQ(r.formatName, "SDRconnect");
}

TEST_F(SdrConnectReader, DataOffsetButNoUtcOffset)
{
    struct Case { int64_t offset; uint64_t first; uint64_t seconds; };
    const Case cases[] = {{0, 80, 3}, {100, 180, 2}, {-80, 0, 3}, {-200, 0, 3}, {INT64_MAX, 80 + static_cast<uint64_t>(INT64_MAX), 0}};
    for (const Case& c : cases) {
        recordingSettings().setDataOffset(kOffsetSdrConnect, c.offset);
        recordingSettings().setDataOffset(kOffsetSdrConsole, 500);  // other formats' offsets play no part
        recordingSettings().prefsUtcOffset = 3;
        RecordingFileClass r;
        const auto block = prepare(r, folder, "f.wav", smallFile(kFile, kRate, 16, 12000).bytes);
        r.OpenSDRconnectFile(block, kName, r.theFile);
        EXPECT_EQ(r.dataStartPositon, c.first) << c.offset;
        EXPECT_EQ(r.numberSeconds, c.seconds) << c.offset;
        EXPECT_EQ(r.startTimestamp, 1706745599u);
        EXPECT_EQ(r.endTimestsamp, 1706745599u + c.seconds);
    }
}

TEST_F(SdrConnectReader, TenMinutesFromNoon)
{
    RecordingFileClass r;
    const size_t file = 80 + 600 * 4;
    const auto block = prepare(r, folder, "f.wav", smallFile(file, 1, 16, 600 * 4).bytes);
    r.OpenSDRconnectFile(block, "SDRconnect_IQ_20240131_120000_7100000HZ.wav", r.theFile);
    EXPECT_EQ(r.numberSeconds, 600u);
    EXPECT_EQ(clockText(r.dt2), "2024-01-31 12:10:00");
}

}  // namespace
}  // namespace namereaders
