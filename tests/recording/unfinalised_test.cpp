// Recordings whose header sizes disagree with the file open with the length
// the file really holds: never finalised (RIFF or ds64 and data sizes 0 or
// all ones), or cut short by a full disk (the header claims twice the
// samples written). One row per format and size fault.
#include "recording/recordingfixture.h"

namespace {

struct Case {
    const char* label;
    const char* format;
    uint32_t rate;
    testgen::SizeFields sizes;
    uint64_t seconds;  // 2.5 s written: 2; cut short, 3 where the reader counts the second that begins in the file
};

using testgen::SizeFields;

const Case kCases[] = {
    {"perseus_zero", "perseus", 125000, SizeFields::Zero, 2},
    {"perseus_ones", "perseus", 125000, SizeFields::Ones, 2},
    {"perseus_short", "perseus", 125000, SizeFields::Short, 3},
    {"studio1_zero", "studio1", 48000, SizeFields::Zero, 2},
    {"studio1_ones", "studio1", 48000, SizeFields::Ones, 2},
    {"studio1_short", "studio1", 48000, SizeFields::Short, 3},
    {"sdruno_zero", "studio1format2", 48000, SizeFields::Zero, 2},
    {"sdruno_ones", "studio1format2", 48000, SizeFields::Ones, 2},
    {"sdruno_short", "studio1format2", 48000, SizeFields::Short, 3},
    {"elad_zero", "elad", 48000, SizeFields::Zero, 2},
    {"elad_ones", "elad", 48000, SizeFields::Ones, 2},
    {"elad_short", "elad", 48000, SizeFields::Short, 3},
    {"rfspace_zero", "rfspace", 48000, SizeFields::Zero, 2},
    {"rfspace_ones", "rfspace", 48000, SizeFields::Ones, 2},
    {"rfspace_short", "rfspace", 48000, SizeFields::Short, 3},
    {"rfspace1_zero", "rfspace1", 48000, SizeFields::Zero, 2},
    {"rfspace1_ones", "rfspace1", 48000, SizeFields::Ones, 2},
    {"rfspace1_short", "rfspace1", 48000, SizeFields::Short, 3},
    {"sdrconsole_zero", "sdrconsole", 48000, SizeFields::Zero, 2},
    {"sdrconsole_ones", "sdrconsole", 48000, SizeFields::Ones, 2},
    {"sdrconsole_short", "sdrconsole", 48000, SizeFields::Short, 3},
    {"sdrconsolerf64_zero", "sdrconsolerf64", 48000, SizeFields::Zero, 2},
    {"sdrconsolerf64_ones", "sdrconsolerf64", 48000, SizeFields::Ones, 2},
    {"sdrconsolerf64_short", "sdrconsolerf64", 48000, SizeFields::Short, 3},
    {"sdrsharp_zero", "sdrsharp", 48000, SizeFields::Zero, 2},
    {"sdrsharp_ones", "sdrsharp", 48000, SizeFields::Ones, 2},
    {"sdrsharp_short", "sdrsharp", 48000, SizeFields::Short, 2},
    {"sdrsharpbaseband_zero", "sdrsharpbaseband", 48000, SizeFields::Zero, 2},
    {"sdrsharpbaseband_ones", "sdrsharpbaseband", 48000, SizeFields::Ones, 2},
    {"sdrsharpbaseband_short", "sdrsharpbaseband", 48000, SizeFields::Short, 2},
    {"sdrpp_zero", "sdrpp", 48000, SizeFields::Zero, 2},
    {"sdrpp_ones", "sdrpp", 48000, SizeFields::Ones, 2},
    {"sdrpp_short", "sdrpp", 48000, SizeFields::Short, 2},
    {"kiwifilebrowser_zero", "kiwifilebrowser", 12000, SizeFields::Zero, 2},
    {"kiwifilebrowser_ones", "kiwifilebrowser", 12000, SizeFields::Ones, 2},
    {"kiwifilebrowser_short", "kiwifilebrowser", 12000, SizeFields::Short, 2},
    {"kiwirecorder_zero", "kiwirecorder", 12000, SizeFields::Zero, 2},
    {"kiwirecorder_ones", "kiwirecorder", 12000, SizeFields::Ones, 2},
    {"kiwirecorder_short", "kiwirecorder", 12000, SizeFields::Short, 2},
    {"sdrconnect_zero", "sdrconnect", 48000, SizeFields::Zero, 2},
    {"sdrconnect_ones", "sdrconnect", 48000, SizeFields::Ones, 2},
    {"sdrconnect_short", "sdrconnect", 48000, SizeFields::Short, 2},
    {"sdrconnectrf64_zero", "sdrconnectrf64", 48000, SizeFields::Zero, 2},
    {"sdrconnectrf64_ones", "sdrconnectrf64", 48000, SizeFields::Ones, 2},
    {"sdrconnectrf64_short", "sdrconnectrf64", 48000, SizeFields::Short, 2},
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.label;
}

class UnfinalisedSizes : public RecordingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(UnfinalisedSizes, OpenWithWhatTheFileHolds)
{
    const Case& c = GetParam();
    testgen::RecordingParams params;
    params.format = c.format;
    params.layout.name = "real";
    params.layout.sizes = c.sizes;
    params.sampleRate = c.rate;
    params.seconds = 2.5;
    params.startUnix = 1718000000;
    const testgen::GeneratedRecording g = generate(params);
    RecordingFileClass r = open(g.path, true);
    EXPECT_EQ(r.numberSeconds, c.seconds);
    EXPECT_EQ(r.dataStartPositon, g.dataStart);
    // A plain WAV read as RFSpace kind 1 carries no start.
    EXPECT_EQ(r.startTimestamp, std::string(c.format) == "rfspace1" ? 0u : 1718000000u);
}

INSTANTIATE_TEST_SUITE_P(Readers, UnfinalisedSizes, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.label); });

}  // namespace
