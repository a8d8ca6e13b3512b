#include "readerfixture.h"

namespace namereaders {
namespace {

class GqrxReader : public ReaderTest {};

constexpr size_t kFile = 8 * 100 * 7 + 5;  // 7 s and 5 bytes at 100 samples/s

TEST_F(GqrxReader, SixFieldsOfTheName)
{
    checkNames(folder, {
        {"gqrx_20230101_123456_7100000_100_fc.raw", "2023-01-01 12:34:56", 7100000},
        {"gqrx_20230101_123456_7100000_100_", "2023-01-01 12:34:56", 7100000},               // empty last field
        {"other_20240229_235959_7100000.9_100_fc.raw", "2024-02-29 23:59:59", 7100000},      // forced: prefix not examined
        {"gqrx_20230101_123456Z_145000000_100_fc.sigmf-data", "2023-01-01 12:34:56", 145000000},
        {"gqrx_20230101_123456_7100000_100", nullptr, 0},           // five fields
        {"gqrx_20230101_123456_7100000_100_fc_x.raw", nullptr, 0},  // seven fields
        {"gqrx_20231301_123456_7100000_100_fc.raw", nullptr, 0},    // month 13
        {"gqrx_20230231_123456_7100000_100_fc.raw", nullptr, 0},    // 31 February
        {"gqrx_20230101_246000_7100000_100_fc.raw", nullptr, 0},    // hour 24
        {"gqrx_2023011_123456_7100000_100_fc.raw", nullptr, 0},     // date field a digit short
        {"gqrx_____fc.raw", nullptr, 0},                            // six empty fields
        {"", nullptr, 0},
        }, std::vector<uint8_t>(kFile, 0x40), "Gqrx",
        [](RecordingFileClass& r, const auto& block, const char* name) {
            r.OpenGqrxFile(block, name);
            return !r.formatName.empty();
        },
        [](const RecordingFileClass& r) {
            EXPECT_EQ(r.samples_per_sec, 100u);
            EXPECT_EQ(r.avg_bytes_per_sec, 800u);
            EXPECT_EQ(r.bits_per_sample, 32u);
            EXPECT_EQ(r.Bandwidth, 100u);
            EXPECT_EQ(r.filelength, kFile);
            EXPECT_EQ(r.data_len, kFile);
            EXPECT_EQ(r.numberSeconds, 7u);
            EXPECT_EQ(r.dataStartPositon, 0u);
        },
        [](const RecordingFileClass& r) { EXPECT_EQ(r.filelength, 0u); });
}

TEST_F(GqrxReader, UtcOffsetMovesOnlyTheStamps)
{
    for (int64_t offset : {0, -5, 3}) {
        recordingSettings().prefsUtcOffset = offset;
        recordingSettings().setDataOffset(kOffsetSdrSharp, 100);  // no data offset applies to raw files
        RecordingFileClass r;
        r.dataStartPositon = 46;  // left from a recording opened before on the same object
        const auto block = prepare(r, folder, "f.raw", std::vector<uint8_t>(kFile));
        r.OpenGqrxFile(block, "gqrx_20230101_123456_7100000_100_fc.raw");
        EXPECT_EQ(clockText(r.dt1), "2023-01-01 12:34:56");
        EXPECT_EQ(static_cast<int64_t>(r.startTimestamp), 1672576496 + offset * 3600);
        EXPECT_EQ(r.dataStartPositon, 0u);
        expectConsistentTimes(r, offset);
    }
}

TEST_F(GqrxReader, RateWithoutANumberGivesNoLength)
{
    RecordingFileClass r;
    const auto block = prepare(r, folder, "f.raw", std::vector<uint8_t>(kFile));
    r.OpenGqrxFile(block, "gqrx_20230101_123456_7100000_fast_fc.raw");
    EXPECT_EQ(r.samples_per_sec, 0u);
    EXPECT_EQ(r.avg_bytes_per_sec, 0u);
    EXPECT_EQ(r.numberSeconds, 0u);
    r.OpenGqrxFile(block, "gqrx_20230101_123456_7100000_99999999999999999999_fc.raw");
    EXPECT_EQ(r.avg_bytes_per_sec, 0u);  // rate x 8 would overflow
    EXPECT_EQ(r.numberSeconds, 0u);
}

}  // namespace
}  // namespace namereaders
