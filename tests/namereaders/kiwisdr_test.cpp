#include "readerfixture.h"

namespace namereaders {
namespace {

class KiwiSdrReaders : public ReaderTest {};

// A KiwiSDR-style header: 16-byte fmt chunk, "data" at 36 (size 2956),
// samples from 44; offset 86 lies among the samples.
HeaderBytes kiwiHeader(uint32_t riffSize, uint32_t rate, uint32_t byteRate, uint32_t sizeAt86)
{
    HeaderBytes h = wavFile(3000, rate);
    h.u32(4, riffSize).u32(28, byteRate).u32(86, sizeAt86);
    return h;
}

TEST_F(KiwiSdrReaders, FileBrowserNames)
{
    checkNames(folder, {
        {"KiwiSDR_2023-06-01T14_05_33Z_7074.00_iq.wav", "2023-06-01 14:05:33", 7074000},
        {"KiwiSDR_2023-06-01T14_05_33_7074.00_iq.wav", "2023-06-01 14:05:33", 7074000},   // no letter after the seconds
        {"KiwiSDR_2023-06-01T14_05_33.9Z_7074.00_iq.wav", "2023-06-01 14:05:33", 7074000},
        {"KiwiSDR_2023-6-1T4_5_3Z_0.15_iq.wav", "2023-06-01 04:05:03", 150},  // pieces have no fixed width
        {"KiwiSDR_2023-06-01T14_05_33Z_1.001_iq.wav", "2023-06-01 14:05:33", 1000},  // truncated, not rounded
        {"KiwiSDR_2023-06-01Txx_05_33Z_7074.00_iq.wav", "2023-06-01 00:05:33", 7074000},  // no number: 0
        {"my_kiwi_2023-06-01T14_05_33Z_7074.00_iq.wav", "2023-06-01 14:05:33", 7074000},  // "_" in the host name
        {"a_b_c_2023-06-01T14_05_33Z_7074.000_iq.wav", "2023-06-01 14:05:33", 7074000},  // fields counted from the end
        {"2023-06-01T14_05_33Z_7074.00_iq.wav", nullptr, 0},  // no host name
        {"KiwiSDR_2023-06-01 14_05_33Z_7074.00_iq.wav", nullptr, 0},  // no "T"
        {"KiwiSDR_2023-06-01T14T_05_33Z_7074.00_iq.wav", nullptr, 0}, // three parts at "T"
        {"KiwiSDR_2023-06T14_05_33Z_7074.00_iq.wav", nullptr, 0},     // two date pieces
        {"KiwiSDR_2023-02-31T14_05_33Z_7074.00_iq.wav", nullptr, 0},  // 31 February
        {"KiwiSDR_2023-13-01T14_05_33Z_7074.00_iq.wav", nullptr, 0},  // month 13
        {"KiwiSDR_2023-06-01T24_05_33Z_7074.00_iq.wav", nullptr, 0},  // hour 24
        {"KiwiSDR_x-06-01T14_05_33Z_7074.00_iq.wav", nullptr, 0},     // no year
        {"KiwiSDR_99999999999999999999-06-01T14_05_33Z_7074.00_iq.wav", nullptr, 0},
        {"20231015T143000Z_7100000_iq.wav", nullptr, 0},  // the other scheme
        }, kiwiHeader(410, 2, 10, 0).bytes, "KiwiSDR File Browser",
        [](RecordingFileClass& r, const auto& block, const char* name) { return r.OpenKiwiSdrFileBrowser(block, name); },
        [](const RecordingFileClass& r) {
            EXPECT_EQ(r.numberSeconds, 41u);
            EXPECT_EQ(r.Bandwidth, 2u);
            EXPECT_EQ(r.dataStartPositon, 44u);
            EXPECT_EQ(r.data_len, 2956u);
        },
        [](const RecordingFileClass& r) {
            // The header fields are set whatever the name.
            EXPECT_EQ(r.filelength, 410u);
            EXPECT_EQ(r.samples_per_sec, 2u);
            EXPECT_EQ(r.avg_bytes_per_sec, 10u);
            EXPECT_EQ(r.bits_per_sample, 16u);
            EXPECT_EQ(r.data_len, 2956u);
        });
}

TEST_F(KiwiSdrReaders, RecorderNames)
{
    checkNames(folder, {
        {"20231015T143000Z_7100000_iq.wav", "2023-10-15 14:30:00", 7100000},
        {"20231015T143000X_7100000_iq.wav", "2023-10-15 14:30:00", 7100000},  // 7th character not read
        {"20231015T143000Z_710.9_iq.wav", "2023-10-15 14:30:00", 710},
        {"20240229T235959Z_7100000_IQ.WAV", "2024-02-29 23:59:59", 7100000},
        {"20231015T143000Z_7100000_station_iq.wav", "2023-10-15 14:30:00", 7100000},  // a station field
        {"20231015T143000Z_7100000_my_station_usb.wav", "2023-10-15 14:30:00", 7100000},
        {"20231015T143000Z_iq.wav", nullptr, 0},  // two fields
        {"2023-10-15T14:30:00Z_7100000_iq.wav", nullptr, 0},      // date part of 10 characters
        {"20231015T143000_7100000_iq.wav", nullptr, 0},           // time part of 6 characters
        {"20231015TT143000Z_7100000_iq.wav", nullptr, 0},         // three parts at "T"
        {"20231315T143000Z_7100000_iq.wav", nullptr, 0},          // month 13
        {"20230229T143000Z_7100000_iq.wav", nullptr, 0},          // not a leap year
        {"2023101xT143000Z_7100000_iq.wav", nullptr, 0},          // a letter among the digits
        {"KiwiSDR_2023-06-01T14_05_33Z_7074.00_iq.wav", nullptr, 0},
        }, kiwiHeader(782, 2, 10, 0).bytes, "KiwiSDR KiwiRecorder",
        [](RecordingFileClass& r, const auto& block, const char* name) { return r.OpenKiwiSdrFileKiwiRecorder(block, name); },
        [](const RecordingFileClass& r) {
            EXPECT_EQ(r.numberSeconds, 78u);
            EXPECT_EQ(r.dataStartPositon, 44u);
            EXPECT_EQ(r.data_len, 2956u);  // the data chunk's size
        },
        [](const RecordingFileClass& r) {
            EXPECT_EQ(r.filelength, 782u);
            EXPECT_EQ(r.data_len, 2956u);
        });
}

TEST_F(KiwiSdrReaders, HeaderEdges)
{
    struct Case { const char* why; uint32_t riff, rate, byteRate, at86, dataSize; int64_t browserOffset, recorderOffset;
                  uint64_t browserSeconds, dataLen, browserFirst, recorderFirst; };
    const Case cases[] = {
        {"sample bytes at 86 are no size", 782, 2, 10, 700, 2956, 0, 0, 78, 2956, 44, 44},
        {"data offsets", 782, 2, 10, 700, 2956, 10, 10, 78, 2956, 54, 54},
        {"negative data offsets", 782, 2, 10, 700, 2956, -2, -100, 78, 2956, 42, 0},
        {"byte rate 0", 782, 2, 0, 0, 2956, 0, 0, 0, 2956, 44, 44},
        {"RIFF size below one second", 5, 2, 10, 0, 2956, 0, 0, 0, 2956, 44, 44},
        {"both 0", 0, 0, 0, 0, 2956, 0, 0, 0, 2956, 44, 44},
        {"RIFF size beyond the file", 0xFFFFFFFFu, 2, 10, 0, 2956, 0, 0, (3000 - 44) / 10, 2956, 44, 44},
        {"data size 0: never finalised", 782, 2, 10, 0, 0, 0, 0, 78, 2956, 44, 44},
        {"data size of all ones", 782, 2, 10, 0, 0xFFFFFFFFu, 0, 0, 78, 2956, 44, 44},
        {"data size beyond the file", 782, 2, 10, 0, 100000, 0, 0, 78, 100000, 44, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        recordingSettings().setDataOffset(kOffsetKiwiFileBrowser, c.browserOffset);
        recordingSettings().setDataOffset(kOffsetKiwiRecorder, c.recorderOffset);
        RecordingFileClass browser;
        const auto block = prepare(browser, folder, "f.wav", kiwiHeader(c.riff, c.rate, c.byteRate, c.at86).u32(40, c.dataSize).bytes);
        ASSERT_TRUE(browser.OpenKiwiSdrFileBrowser(block, "KiwiSDR_2023-06-01T14_05_33Z_7074.00_iq.wav"));
        EXPECT_EQ(browser.numberSeconds, c.browserSeconds);
        EXPECT_EQ(browser.data_len, c.dataLen);
        EXPECT_EQ(browser.dataStartPositon, c.browserFirst);
        expectConsistentTimes(browser);

        RecordingFileClass recorder;
        const auto block2 = prepare(recorder, folder, "g.wav", kiwiHeader(c.riff, c.rate, c.byteRate, c.at86).u32(40, c.dataSize).bytes);
        ASSERT_TRUE(recorder.OpenKiwiSdrFileKiwiRecorder(block2, "20231015T143000Z_7100000_iq.wav"));
        EXPECT_EQ(recorder.data_len, c.dataLen);
        EXPECT_EQ(recorder.dataStartPositon, c.recorderFirst);
        expectConsistentTimes(recorder);
    }
}

TEST_F(KiwiSdrReaders, StampsAreTheNamesUtcClock)
{
    RecordingFileClass r;
    recordingSettings().prefsUtcOffset = 4;  // not applied to KiwiSDR names, which are UTC
    const auto block = prepare(r, folder, "f.wav", kiwiHeader(410, 2, 10, 0).bytes);
    ASSERT_TRUE(r.OpenKiwiSdrFileBrowser(block, "KiwiSDR_2023-06-01T14_05_33Z_7074.00_iq.wav"));
    EXPECT_EQ(r.startTimestamp, 1685628333u);
    EXPECT_EQ(clockText(r.dt2), "2023-06-01 14:06:14");
    ASSERT_TRUE(r.OpenKiwiSdrFileKiwiRecorder(block, "20231015T143000Z_7100000_iq.wav"));
    EXPECT_EQ(r.startTimestamp, 1697380200u);
}

}  // namespace
}  // namespace namereaders
