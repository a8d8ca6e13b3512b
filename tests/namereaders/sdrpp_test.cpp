#include "readerfixture.h"

namespace namereaders {
namespace {

class SdrppReader : public ReaderTest {};

constexpr uint32_t kRate = 2;            // 8 bytes a second: lengths in whole seconds are easy to count
constexpr size_t kFile = 44 + 8 * 375;   // 375 s of samples after the 44-byte header
constexpr const char* kName = "baseband_7100000Hz_21-05-30_14-03-2024.wav";

TEST_F(SdrppReader, FourFieldsOfTheName)
{
    checkNames(folder, {
        {kName, "2024-03-14 21:05:30", 7100000},
        {"baseband_7100000Hz_21-05-30_14-03-2024", "2024-03-14 21:05:30", 7100000},   // no extension
        {"baseband_7100000Hz_21.05.30_14.03.2024.wav", "2024-03-14 21:05:30", 7100000},  // separators not read
        {"baseband_710.9Hz_00-00-00_29-02-2024.wav", "2024-02-29 00:00:00", 710},
        {"baseband_Hz_23-59-59_31-12-2023.wav", "2023-12-31 23:59:59", 0},
        {"BASEBAND_7100000Hz_21-05-30_14-03-2024.WAV", "2024-03-14 21:05:30", 7100000},
        {"baseband_7100000Hz_21-05-30_14-03-2024_2.wav", nullptr, 0},  // five fields
        {"baseband_7100000Hz_21-05-30.wav", nullptr, 0},               // three fields
        {"baseband_7100000Hz_21-05-30_31-04-2024.wav", nullptr, 0},    // 31 April
        {"baseband_7100000Hz_21-05-30_14-13-2024.wav", nullptr, 0},    // month 13
        {"baseband_7100000Hz_25-05-30_14-03-2024.wav", nullptr, 0},    // hour 25
        {"baseband_7100000Hz_21-5-30_14-03-2024.wav", nullptr, 0},     // a digit short
        {"baseband_7100000Hz_21-05-30_14-03-24.wav", nullptr, 0},      // two-digit year
        {"baseband___.wav", nullptr, 0},
        }, wavFile(kFile, kRate).bytes, "SDR++",
        [](RecordingFileClass& r, const auto& block, const char* name) {
            r.OpenSdrppFile(block, name);
            return !r.formatName.empty();
        },
        [](const RecordingFileClass&) {},
        [](const RecordingFileClass& r) {
            EXPECT_EQ(r.filelength, 0u);
            EXPECT_EQ(r.data_len, 0u);
        });
}

TEST_F(SdrppReader, LengthFromTheFileSizeRateFromTheHeader)
{
    struct Case { const char* why; size_t fileSize; uint32_t rate; int64_t offset; uint64_t seconds; uint64_t first; };
    const Case cases[] = {
        {"375 s after the header", kFile, kRate, 0, 375, 44},
        {"a part second is dropped", kFile - 5, kRate, 0, 374, 44},
        {"the header bytes make no second", kFile + 7, kRate, 0, 375, 44},
        {"data offset 100", kFile, kRate, 100, 362, 144},
        {"rate 0", kFile, 0, 0, 0, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        recordingSettings().setDataOffset(kOffsetSdrpp, c.offset);
        RecordingFileClass r;
        const auto block = prepare(r, folder, "f.wav", wavFile(c.fileSize, c.rate).bytes);
        r.OpenSdrppFile(block, kName);
        EXPECT_EQ(r.filelength, c.fileSize);
        EXPECT_EQ(r.data_len, c.fileSize);
        EXPECT_EQ(r.samples_per_sec, c.rate);
        EXPECT_EQ(r.avg_bytes_per_sec, 4u * c.rate);
        EXPECT_EQ(r.bits_per_sample, 16u);
        EXPECT_EQ(r.Bandwidth, c.rate);
        EXPECT_EQ(r.numberSeconds, c.seconds);
        EXPECT_EQ(r.dataStartPositon, c.first);
        EXPECT_EQ(r.endTimestamp, r.endTimestsamp);
        expectConsistentTimes(r);
    }
}

TEST_F(SdrppReader, HeaderBeyondTheRateIsNotRead)
{
    RecordingFileClass r;
    // 8-bit samples declared and no "WAVEfmt ": still 16-bit I/Q after 44 bytes.
    const auto block = prepare(r, folder, "f.wav", wavFile(kFile, kRate, 8).text(8, "XXXXXXXX").bytes);
    r.OpenSdrppFile(block, kName);
    EXPECT_EQ(r.bits_per_sample, 16u);
    EXPECT_EQ(r.avg_bytes_per_sec, 4u * kRate);
    EXPECT_EQ(r.numberSeconds, 375u);
}

TEST_F(SdrppReader, UtcOffsetMovesBothStampsNotTheDates)
{
    for (int64_t offset : {0, -5, 2}) {
        recordingSettings().prefsUtcOffset = offset;
        RecordingFileClass r;
        const auto block = prepare(r, folder, "f.wav", wavFile(kFile, kRate).bytes);
        r.OpenSdrppFile(block, kName);
        EXPECT_EQ(clockText(r.dt1), "2024-03-14 21:05:30");
        EXPECT_EQ(clockText(r.dt2), "2024-03-14 21:11:45");
        EXPECT_EQ(static_cast<int64_t>(r.startTimestamp), 1710450330 + offset * 3600);
        EXPECT_EQ(r.endTimestamp, r.startTimestamp + 375);
        expectConsistentTimes(r, offset);
    }
}

}  // namespace
}  // namespace namereaders
