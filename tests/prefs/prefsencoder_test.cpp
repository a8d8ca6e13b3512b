#include <gtest/gtest.h>

#include "prefs/format/prefsencoder.h"
#include "prefstestdata.h"

using namespace prefstest;

namespace {
std::vector<uint8_t> le(uint32_t v)
{
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

std::vector<uint8_t> leD(double v)
{
    std::vector<uint8_t> b(8);
    putDouble(b, 0, v);
    return b;
}

std::vector<uint8_t> folderRecord(const std::string& path)
{
    std::vector<uint8_t> b = le(static_cast<uint32_t>(4 + path.size()));
    for (char c : std::string("KVF1") + path)
        b.push_back(static_cast<uint8_t>(c));
    return b;
}

struct Expect {
    const char* field;
    size_t offset;
    std::vector<uint8_t> bytes;
};
}

TEST(PrefsEncoder, EmptyStateIsHeaderFieldsAndTrailer)
{
    const std::vector<uint8_t> b = PrefsEncoder::encode(PrefsData{}, okFolders);
    ASSERT_EQ(b.size(), kEmptyFileSize);
    for (size_t i = 0; i < 4000; ++i)
        ASSERT_EQ(b[i], 0) << "header byte " << i;
    for (size_t i = 4607; i < b.size(); ++i)
        ASSERT_EQ(b[i], 0) << "trailer byte " << i;
    // Field 32 is stored inverted: an empty state (option off) stores 01.
    EXPECT_EQ(b[kEmptyOffset[32]], 1);
    // No folder: four zero bytes, and the next field follows directly.
    EXPECT_EQ(le32(b, kEmptyOffset[14]), 0u);
    EXPECT_EQ(kEmptyOffset[15], kEmptyOffset[14] + 4);
    EXPECT_EQ(le32(b, kEmptyOffset[33]), 0u);
    EXPECT_EQ(kEmptyOffset[34], kEmptyOffset[33] + 4);
}

// Every field of a known state at its offset, byte for byte.
TEST(PrefsEncoder, KnownStateMatchesTheOffsetTable)
{
    std::vector<uint8_t> offsets;
    for (int i = 0; i < 100; ++i)
        for (uint8_t c : le(static_cast<uint32_t>(i * 10)))
            offsets.push_back(c);

    const std::vector<Expect> table = {
        {"1 reserved", 4000, {0}},
        {"2 reserved", 4001, {0}},
        {"3 invert wheel", 4002, {1}},
        {"4 output device", 4003, {3, 'O', 'u', 't'}},
        {"5 volume", 4007, leD(750)},
        {"6 reserved", 4015, le(0)},
        {"7 hide tooltips", 4019, {1}},
        {"8 no update check", 4020, {1}},
        {"9 update version", 4021, le(0x01020304)},
        {"10 width", 4025, le(1200)},
        {"11 height", 4029, le(902)},
        {"12 left", 4033, le(static_cast<uint32_t>(-5))},
        {"13 top", 4037, le(40)},
        {"14 recording folder", 4041, folderRecord("/ok/rec")},
        {"15 count", 4056, le(3)},
        {"15 first", 4060, folderRecord("/ok/a")},
        {"15 none", 4073, le(0)},
        {"15 gone", 4077, le(0)},
        {"16 volume slider", 4081, le(750)},
        {"17 min dB", 4085, leD(-95)},
        {"18 max dB", 4093, leD(-20)},
        {"19 mode, no row", 4101, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"20 PBT", 4105, leD(0.25)},
        {"21 FFT length", 4113, le(5)},
        {"22 colour", 4117, le(1)},
        {"23-25 check boxes", 4121, {1, 0, 1}},
        {"26 decay", 4124, le(250)},
        {"27 manual", 4128, le(30)},
        {"28 slope", 4132, le(60)},
        {"29 threshold", 4136, le(static_cast<uint32_t>(-90))},
        {"30 offset X", 4140, le(7)},
        {"31 data offsets", 4144, offsets},
        {"32 update while loading, inverted", 4544, {0}},
        {"33 demod folder", 4545, folderRecord("/ok/out")},
        {"34 CW tone", 4560, leD(700)},
        {"35 demod directories", 4568, {2, 0, 0, 0, 4, '/', 'x', '/', 'y', 0}},
        {"36 debug width", 4578, le(11)},
        {"37 debug height", 4582, le(12)},
        {"38 debug left", 4586, le(13)},
        {"39 debug top", 4590, le(14)},
        {"40 nearest, no row", 4594, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"41 default bandwidth", 4598, leD(2.5)},
        {"42 default seconds", 4606, le(30)},
        {"43 file type", 4610, le(6)},
        {"44 start time in list", 4614, {1}},
        {"45 multi-file width", 4615, le(938)},
        {"46 multi-file height", 4619, le(428)},
        {"47 multi-file left", 4623, le(100)},
        {"48 multi-file top", 4627, le(200)},
        {"49 multi-file FFT", 4631, le(4)},
        {"50 multi-file min dB", 4635, le(static_cast<uint32_t>(-110))},
        {"51 multi-file max dB", 4639, le(static_cast<uint32_t>(-30))},
        {"52 multi-file width setting", 4643, le(2048)},
        {"53 multi-file seconds per line", 4647, le(30)},
        {"54 bandwidth percent", 4651, leD(80)},
    };

    const std::vector<uint8_t> b = PrefsEncoder::encode(knownState(), okFolders);
    ASSERT_EQ(b.size(), 4659u + 40000u);
    size_t covered = 4000;
    for (const Expect& e : table) {
        EXPECT_EQ(e.offset, covered) << "gap or overlap before field " << e.field;
        ASSERT_LE(e.offset + e.bytes.size(), b.size()) << e.field;
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + static_cast<long>(e.offset),
                                       b.begin() + static_cast<long>(e.offset + e.bytes.size())),
                  e.bytes)
            << "field " << e.field;
        covered = e.offset + e.bytes.size();
    }
    EXPECT_EQ(covered, 4659u);
    for (size_t i = covered; i < b.size(); ++i)
        ASSERT_EQ(b[i], 0) << "trailer byte " << i;
}

TEST(PrefsEncoder, OnlyTheFirstHundredDataOffsetsAreStored)
{
    PrefsData d;
    d.dataOffsets[99] = 5;
    const std::vector<uint8_t> b = PrefsEncoder::encode(d, okFolders);
    EXPECT_EQ(le32(b, kEmptyOffset[31] + 99 * 4), 5u);
    EXPECT_EQ(b[kEmptyOffset[32]], 1);  // field 32 follows the hundredth
}

TEST(PrefsEncoder, NumbersKeepTheirLow32Bits)
{
    PrefsData d;
    d.savedWidth = 0x1'0000'0002LL;
    d.fileType = -1;
    const std::vector<uint8_t> b = PrefsEncoder::encode(d, okFolders);
    EXPECT_EQ(le32(b, kEmptyOffset[10]), 2u);
    EXPECT_EQ(le32(b, kEmptyOffset[43]), 0xFFFFFFFFu);
}

TEST(PrefsEncoder, LongTextsKeepTheLayout)
{
    struct Case {
        std::string text;
        size_t kept;
    };
    const std::string e = "\xC3\xA9";  // "é", two bytes
    const Case cases[] = {
        {std::string(255, 'a'), 255},
        {std::string(300, 'a'), 255},
        {std::string(254, 'a') + e, 254},  // the 255th byte would split "é"
        {std::string(253, 'a') + e, 255},
    };
    for (const Case& c : cases) {
        PrefsData d;
        d.outputDevice = c.text;
        const std::vector<uint8_t> b = PrefsEncoder::encode(d, okFolders);
        EXPECT_EQ(b[kEmptyOffset[4]], c.kept) << c.text.size();
        EXPECT_EQ(b.size(), kEmptyFileSize + c.kept);
        EXPECT_EQ(b[kEmptyOffset[5] + c.kept + 7], 0x00);  // the volume follows the kept bytes
    }
}

TEST(PrefsEncoder, ReservedFieldsAreWrittenEmptyWhateverTheState)
{
    const std::vector<uint8_t> b = PrefsEncoder::encode(knownState(), okFolders);
    EXPECT_EQ(b[4000], 0);
    EXPECT_EQ(b[4001], 0);
    EXPECT_EQ(le32(b, 4015), 0u);
}
