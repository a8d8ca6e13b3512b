#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "prefs/format/prefsdecoder.h"
#include "prefs/format/prefsencoder.h"
#include "prefstestdata.h"

using namespace prefstest;

namespace {
PrefsReadResult decode(const std::vector<uint8_t>& b)
{
    return PrefsDecoder::decode(b.data(), b.size(), okFolders);
}

PrefsReadResult roundTrip(const PrefsData& d)
{
    return decode(PrefsEncoder::encode(d, okFolders));
}

std::vector<uint8_t> emptyImage()
{
    return PrefsEncoder::encode(PrefsData{}, okFolders);
}
}

TEST(PrefsDecoder, RoundTripRestoresEveryField)
{
    PrefsData expected = knownState();
    expected.openDirectories[2] = std::nullopt;  // "/gone" was stored as no folder
    const PrefsReadResult r = roundTrip(knownState());
    EXPECT_EQ(r.lastFieldRead, 54);
    EXPECT_TRUE(r.data == expected);
    EXPECT_EQ(r.data.outputDevice, "Out");
    EXPECT_EQ(r.data.baseDirectory, FolderRef("/ok/rec"));
    EXPECT_EQ(r.data.openDirectories.size(), 3u);
    EXPECT_EQ(r.data.saveDemodDirectories, (std::vector<std::string>{"/x/y", ""}));
}

TEST(PrefsDecoder, ReadingBackAndWritingAgainGivesTheSameBytes)
{
    const std::vector<uint8_t> first = PrefsEncoder::encode(knownState(), okFolders);
    const PrefsReadResult r = decode(first);
    EXPECT_EQ(PrefsEncoder::encode(r.data, okFolders), first);
}

TEST(PrefsDecoder, UnsignedFieldsWidenWithoutSignSignedWithSign)
{
    PrefsData d;
    d.modeIndex = -1;        // UInt32
    d.nearestKHzIndex = -1;  // Int32
    d.lastUpdateCheckVersion = -2;  // written Int32, read UInt32
    d.agcThreshold = -100;
    const PrefsData r = roundTrip(d).data;
    EXPECT_EQ(r.modeIndex, 4294967295LL);
    EXPECT_EQ(r.nearestKHzIndex, -1);
    EXPECT_EQ(r.lastUpdateCheckVersion, 4294967294LL);
    EXPECT_EQ(r.agcThreshold, -100);
}

// Field 31 keeps signed offsets: the bytes are the low 32 bits, read with sign.
TEST(PrefsDecoder, DataOffsetsComeBackWithTheirSign)
{
    struct Case {
        int64_t stored, read;
    };
    const Case cases[] = {
        {0, 0}, {-12, -12}, {4096, 4096}, {-2147483648LL, -2147483648LL}, {2147483647, 2147483647},
        // Values past 32 bits never come from the program; they keep their low 32 bits.
        {4294967284LL, -12},
    };
    for (const Case& c : cases) {
        PrefsData d;
        d.dataOffsets[3] = c.stored;
        d.dataOffsets[99] = c.stored;
        const PrefsData r = roundTrip(d).data;
        EXPECT_EQ(r.dataOffsets[3], c.read) << c.stored;
        EXPECT_EQ(r.dataOffsets[99], c.read) << c.stored;
        EXPECT_EQ(r.dataOffsets[4], 0) << c.stored;
    }
}

TEST(PrefsDecoder, RestoringRules)
{
    struct Case {
        const char* name;
        void (*set)(PrefsData&);
        bool (*check)(const PrefsData&);
    };
    const Case cases[] = {
        {"dB both 0", [](PrefsData& d) { d.minDb = 0; d.maxDb = 0; },
         [](const PrefsData& d) { return d.minDb == -110 && d.maxDb == -80; }},
        {"dB both below 1 in magnitude", [](PrefsData& d) { d.minDb = 0.7; d.maxDb = -0.9; },
         [](const PrefsData& d) { return d.minDb == -110 && d.maxDb == -80; }},
        {"dB one 0 stays", [](PrefsData& d) { d.minDb = 0; d.maxDb = -40; },
         [](const PrefsData& d) { return d.minDb == 0 && d.maxDb == -40; }},
        {"dB truncated toward zero", [](PrefsData& d) { d.minDb = -95.7; d.maxDb = 10.9; },
         [](const PrefsData& d) { return d.minDb == -95 && d.maxDb == 10; }},
        {"dB huge clamps", [](PrefsData& d) { d.minDb = -1e300; d.maxDb = 1e300; },
         [](const PrefsData& d) { return d.minDb == -2147483648.0 && d.maxDb == 2147483647.0; }},
        {"CW 0", [](PrefsData& d) { d.cwToneHz = 0; }, [](const PrefsData& d) { return d.cwToneHz == 800; }},
        {"CW -5", [](PrefsData& d) { d.cwToneHz = -5; }, [](const PrefsData& d) { return d.cwToneHz == 800; }},
        {"CW 5000", [](PrefsData& d) { d.cwToneHz = 5000; }, [](const PrefsData& d) { return d.cwToneHz == 5000; }},
        {"CW 12000", [](PrefsData& d) { d.cwToneHz = 12000; }, [](const PrefsData& d) { return d.cwToneHz == 5000; }},
        {"CW 1", [](PrefsData& d) { d.cwToneHz = 1; }, [](const PrefsData& d) { return d.cwToneHz == 1; }},
        {"secs per line 2", [](PrefsData& d) { d.multifileWaterfallSecsPerLine = 2; },
         [](const PrefsData& d) { return d.multifileWaterfallSecsPerLine == 15; }},
        {"secs per line 3", [](PrefsData& d) { d.multifileWaterfallSecsPerLine = 3; },
         [](const PrefsData& d) { return d.multifileWaterfallSecsPerLine == 3; }},
        {"width 1024", [](PrefsData& d) { d.multifileWaterfallWidth = 1024; },
         [](const PrefsData& d) { return d.multifileWaterfallWidth == 1024; }},
        {"width 0", [](PrefsData& d) { d.multifileWaterfallWidth = 0; },
         [](const PrefsData& d) { return d.multifileWaterfallWidth == 1024; }},
        {"width 1025", [](PrefsData& d) { d.multifileWaterfallWidth = 1025; },
         [](const PrefsData& d) { return d.multifileWaterfallWidth == 1025; }},
        {"multi dB both 0", [](PrefsData& d) { d.multifileWaterfallMinDb = 0; d.multifileWaterfallMaxDb = 0; },
         [](const PrefsData& d) { return d.multifileWaterfallMinDb == -120 && d.multifileWaterfallMaxDb == -40; }},
        {"multi dB one 0 stays", [](PrefsData& d) { d.multifileWaterfallMinDb = -90; d.multifileWaterfallMaxDb = 0; },
         [](const PrefsData& d) { return d.multifileWaterfallMinDb == -90 && d.multifileWaterfallMaxDb == 0; }},
        {"bandwidth -3", [](PrefsData& d) { d.bandwidthPercent = -3; },
         [](const PrefsData& d) { return d.bandwidthPercent == 0; }},
        {"bandwidth 250", [](PrefsData& d) { d.bandwidthPercent = 250; },
         [](const PrefsData& d) { return d.bandwidthPercent == 100; }},
        {"update while loading on", [](PrefsData& d) { d.updateWhileLoading = true; },
         [](const PrefsData& d) { return d.updateWhileLoading; }},
        {"update while loading off", [](PrefsData& d) { d.updateWhileLoading = false; },
         [](const PrefsData& d) { return !d.updateWhileLoading; }},
        {"NaN volume reads 0", [](PrefsData& d) { d.volume = std::numeric_limits<double>::quiet_NaN(); },
         [](const PrefsData& d) { return d.volume == 0; }},
        {"infinite PBT reads 0", [](PrefsData& d) { d.pbtKHz = std::numeric_limits<double>::infinity(); },
         [](const PrefsData& d) { return d.pbtKHz == 0; }},
        {"NaN CW reads 800", [](PrefsData& d) { d.cwToneHz = std::numeric_limits<double>::quiet_NaN(); },
         [](const PrefsData& d) { return d.cwToneHz == 800; }},
    };
    for (const Case& c : cases) {
        PrefsData d;
        c.set(d);
        EXPECT_TRUE(c.check(roundTrip(d).data)) << c.name;
    }
}

TEST(PrefsDecoder, NonPositiveCountOfExpandedFoldersReadsNone)
{
    for (uint32_t count : {0u, 0xFFFFFFFFu, 0x80000000u}) {
        std::vector<uint8_t> b = emptyImage();
        put32(b, kEmptyOffset[15], count);
        const PrefsReadResult r = decode(b);
        EXPECT_TRUE(r.data.openDirectories.empty()) << count;
        // A negative count reads nothing more for the field: field 16 follows.
        EXPECT_EQ(r.lastFieldRead, 54) << count;
    }
}

TEST(PrefsDecoder, ForeignFolderRecordsReadAsNoneAndTheRestIsUsed)
{
    PrefsData d = knownState();
    std::vector<uint8_t> b = PrefsEncoder::encode(d, okFolders);
    // Overwrite the tag of field 14's record: a record that is not ours.
    b[4045] = 'b';
    b[4046] = 'o';
    b[4047] = 'o';
    b[4048] = 'k';
    const PrefsReadResult r = decode(b);
    EXPECT_EQ(r.lastFieldRead, 54);
    EXPECT_EQ(r.data.baseDirectory, std::nullopt);
    EXPECT_EQ(r.data.demodDirectory, FolderRef("/ok/out"));
    EXPECT_EQ(r.data.bandwidthPercent, 80);
}

TEST(PrefsDecoder, TooShortForItsHeaderIsNoFile)
{
    for (size_t size : {size_t(0), size_t(1), size_t(3999)}) {
        const std::vector<uint8_t> b(size, 0);
        const PrefsReadResult r = decode(b);
        EXPECT_FALSE(r.usable()) << size;
        EXPECT_TRUE(r.data == PrefsData::firstStartDefaults()) << size;
    }
    EXPECT_FALSE(PrefsDecoder::decode(nullptr, 0, okFolders).usable());
}

// A file with fewer fields than the layout: what is missing reads as zeros,
// which the restoring rules turn into usable values.
TEST(PrefsDecoder, MissingFieldsReadAsZeros)
{
    const std::vector<uint8_t> header(4000, 0);
    const PrefsReadResult r = decode(header);
    EXPECT_TRUE(r.usable());
    EXPECT_EQ(r.lastFieldRead, 54);
    EXPECT_EQ(r.data.volume, 0);
    EXPECT_EQ(r.data.volumeSlider, 0);
    EXPECT_EQ(r.data.minDb, -110);
    EXPECT_EQ(r.data.maxDb, -80);
    EXPECT_EQ(r.data.cwToneHz, 800);
    EXPECT_TRUE(r.data.updateWhileLoading);  // a missing field 32 turns it on
    EXPECT_EQ(r.data.multifileWaterfallSecsPerLine, 15);
    EXPECT_EQ(r.data.multifileWaterfallWidth, 1024);
    EXPECT_EQ(r.data.agcDecay, 0);
}

TEST(PrefsDecoder, EveryTruncationDecodesAndKeepsWhatWasWhole)
{
    const std::vector<uint8_t> full = PrefsEncoder::encode(knownState(), okFolders);
    for (size_t size = 4000; size <= 4700; ++size) {
        const PrefsReadResult r = PrefsDecoder::decode(full.data(), size, okFolders);
        ASSERT_TRUE(r.usable()) << size;
        if (size >= 4041) {  // fields 1 to 13 are whole
            EXPECT_EQ(r.data.savedYPos, 40) << size;
        }
        if (size >= 4659) {
            EXPECT_EQ(r.data.bandwidthPercent, 80) << size;
        }
    }
}

// Lengths and counts that do not fit in what is left: the rest of the file
// cannot be trusted, and the defaults stand from that field on.
TEST(PrefsDecoder, LengthsPastTheEndGiveDefaultsForTheRest)
{
    struct Case {
        const char* name;
        size_t offset;  // in the empty image
        uint32_t value;
        bool fourBytes;
        size_t fileSize;  // short enough that the length runs past the end
        int lastFieldRead;
    };
    const Case cases[] = {
        {"field 1 length", kEmptyOffset[1], 0xFF, false, 4100, 0},
        {"field 4 length", kEmptyOffset[4], 0xFF, false, 4100, 3},
        {"field 14 length", kEmptyOffset[14], 44607, true, kEmptyFileSize, 13},
        {"field 14 negative length", kEmptyOffset[14], 0xFFFFFFF0u, true, kEmptyFileSize, 13},
        {"field 15 count", kEmptyOffset[15], 0x7FFFFFFF, true, kEmptyFileSize, 14},
        {"field 33 length", kEmptyOffset[33], 0x7FFFFFFF, true, kEmptyFileSize, 32},
        {"field 35 count", kEmptyOffset[35], 0xFFFFFFFFu, true, kEmptyFileSize, 34},
    };
    for (const Case& c : cases) {
        PrefsData stored = PrefsData::firstStartDefaults();
        stored.outputDevice = "";
        stored.savedWidth = 1;
        stored.agcDecay = 4321;
        stored.bandwidthPercent = 50;
        std::vector<uint8_t> b = PrefsEncoder::encode(stored, okFolders);
        if (c.fourBytes)
            put32(b, c.offset, c.value);
        else
            b[c.offset] = static_cast<uint8_t>(c.value);
        b.resize(c.fileSize);
        const PrefsReadResult r = decode(b);
        EXPECT_EQ(r.lastFieldRead, c.lastFieldRead) << c.name;
        const PrefsData defaults = PrefsData::firstStartDefaults();
        if (c.lastFieldRead >= 13) {
            EXPECT_EQ(r.data.savedWidth, 1) << c.name;
        }
        EXPECT_EQ(r.data.agcDecay, c.lastFieldRead >= 26 ? 4321 : defaults.agcDecay) << c.name;
        EXPECT_EQ(r.data.bandwidthPercent, defaults.bandwidthPercent) << c.name;
        EXPECT_EQ(r.data.multifileWaterfallWidth, defaults.multifileWaterfallWidth) << c.name;
    }
}

TEST(PrefsDecoder, HugeCountWithEnoughBytesStillReads)
{
    // 1000 expanded folders of length 0 fit in the trailer's zeros.
    std::vector<uint8_t> b = emptyImage();
    std::fill(b.begin() + static_cast<long>(kEmptyOffset[16]), b.end(), 0);
    put32(b, kEmptyOffset[15], 1000);
    const PrefsReadResult r = decode(b);
    EXPECT_EQ(r.data.openDirectories.size(), 1000u);
    EXPECT_EQ(r.lastFieldRead, 54);
}
