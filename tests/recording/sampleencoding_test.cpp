// How a recording's samples are encoded, as every reader sets it: from the
// WAV format tag (and the extensible sub-format) and the word size, float
// for Gqrx, signed integers for Linrad.
#include "recording/recordingfixture.h"

namespace {

using Encoding = RecordingFileClass::SampleEncoding;

TEST(SampleEncoding, FromFormatTagAndWordSize)
{
    struct Case {
        uint16_t tag, subTag;
        uint64_t bits;
        Encoding expect;
    };
    const Case cases[] = {
        {1, 0, 16, Encoding::SignedInteger},  {1, 0, 24, Encoding::SignedInteger},   {1, 0, 32, Encoding::SignedInteger},
        {1, 0, 8, Encoding::UnsignedByte},    {3, 0, 32, Encoding::IeeeFloat},       {0xFFFE, 3, 32, Encoding::IeeeFloat},
        {0xFFFE, 1, 32, Encoding::SignedInteger}, {0xFFFE, 1, 8, Encoding::UnsignedByte}, {0xFFFE, 0, 16, Encoding::SignedInteger},
        // A float sub-format counts only under the extensible tag.
        {1, 3, 32, Encoding::SignedInteger},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + "/" + std::to_string(c.subTag) + "/" + std::to_string(c.bits));
        EXPECT_EQ(RecordingFileClass::encodingFor(c.tag, c.subTag, c.bits), c.expect);
    }
}

struct OpenCase {
    const char* label;
    const char* format;
    int bits;
    bool isFloat;
    Encoding expect;
};

const OpenCase kOpenCases[] = {
    {"sdrsharp_8", "sdrsharp", 8, false, Encoding::UnsignedByte},
    {"sdrsharp_16", "sdrsharp", 16, false, Encoding::SignedInteger},
    {"sdrsharp_32f", "sdrsharp", 32, true, Encoding::IeeeFloat},
    {"gqrx_32f", "gqrx", 32, true, Encoding::IeeeFloat},
    {"sdrconnect_8", "sdrconnect", 8, false, Encoding::UnsignedByte},
    {"sdrconnect_32", "sdrconnect", 32, false, Encoding::SignedInteger},
    {"sdrconnect_32f", "sdrconnect", 32, true, Encoding::IeeeFloat},
    {"sdrconnectrf64_32f", "sdrconnectrf64", 32, true, Encoding::IeeeFloat},
    {"perseus_24", "perseus", 24, false, Encoding::SignedInteger},
    {"rfspace_32f", "rfspace", 32, true, Encoding::IeeeFloat},
    {"sdrconsole_32f", "sdrconsole", 32, true, Encoding::IeeeFloat},
    {"sdrconsole_16", "sdrconsole", 16, false, Encoding::SignedInteger},
    {"sdrconsolerf64_32f", "sdrconsolerf64", 32, true, Encoding::IeeeFloat},
    {"elad_24", "elad", 24, false, Encoding::SignedInteger},
    {"studio1_16", "studio1", 16, false, Encoding::SignedInteger},
    {"sdruno_16", "studio1format2", 16, false, Encoding::SignedInteger},
    {"linrad_16", "linrad", 16, false, Encoding::SignedInteger},
    {"kiwirecorder_16", "kiwirecorder", 16, false, Encoding::SignedInteger},
    {"sdrsharpbaseband_16", "sdrsharpbaseband", 16, false, Encoding::SignedInteger},
};

class OpenedEncoding : public RecordingTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenedEncoding, ReaderSetsTheEncoding)
{
    const OpenCase& c = GetParam();
    testgen::RecordingParams params;
    params.format = c.format;
    params.sampleRate = std::string(c.format) == "perseus" ? 125000 : 8000;  // Perseus has fixed rates
    params.sample.bits = c.bits;
    params.sample.isFloat = c.isFloat;
    params.seconds = 2;
    RecordingFileClass r = open(generate(params).path);
    EXPECT_GT(r.numberSeconds, 0u);  // the reader took the file
    EXPECT_EQ(r.sampleEncoding, c.expect);
    EXPECT_EQ(r.floatSamples(), c.expect == Encoding::IeeeFloat);
}

INSTANTIATE_TEST_SUITE_P(Readers, OpenedEncoding, ::testing::ValuesIn(kOpenCases), [](const auto& info) { return std::string(info.param.label); });

class ExtensibleEncoding : public RecordingTest {};

// A WAVE_FORMAT_EXTENSIBLE fmt chunk (40 bytes) with a float or integer
// sub-format, under an SDR# name.
TEST_F(ExtensibleEncoding, SubFormatDecides)
{
    for (const uint16_t sub : {uint16_t{3}, uint16_t{1}}) {
        SCOPED_TRACE(sub);
        testgen::ByteWriter w;
        w.text("RIFF").u32(0).text("WAVE");
        w.text("fmt ").u32(40).u16(0xFFFE).u16(2).u32(8000).u32(64000).u16(8).u16(32);
        w.u16(22).u16(32).u32(3).u16(sub).zeros(14);
        w.text("data").u32(64000 * 2);
        RecordingFileClass r = openBytes("SDRSharp_20230101_123456Z_7100000Hz_IQ.wav", w.data(), 68 + 64000 * 2);
        EXPECT_EQ(r.formatName, "SDR#");
        EXPECT_EQ(r.sampleEncoding, sub == 3 ? Encoding::IeeeFloat : Encoding::SignedInteger);
    }
}

// Opening another file with the same object starts from integers again.
TEST_F(ExtensibleEncoding, ReopeningResetsTheEncoding)
{
    testgen::RecordingParams params;
    params.format = "gqrx";
    params.sample.bits = 32;
    params.sample.isFloat = true;
    const auto gqrx = generate(params);
    RecordingFileClass r;
    r.OpenFile(gqrx.path);
    EXPECT_TRUE(r.floatSamples());
    r.OpenFile(writeFile("nothing.bin", std::vector<uint8_t>(4000, 0)));
    EXPECT_FALSE(r.floatSamples());
}

}  // namespace
