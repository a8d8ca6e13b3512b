// Every reader against recordings the generator writes, one row per format,
// word size and layout: the header fields a reader fills, the data start it
// chooses and the format name it gives.
#include "recording/recordingfixture.h"

namespace {

struct Expect {
    uint64_t samplesPerSec;
    uint64_t bitsPerSample;
    uint64_t avgBytesPerSec;
    uint64_t numberSeconds;
    uint64_t dataStart;
    uint64_t bandwidth;
    uint64_t centerFreq;
    bool startFromParams;  // startTimestamp is the generated start (else 0)
    const char* formatName;
};

struct Case {
    const char* name;
    const char* format;
    uint32_t rate;
    int bits;
    bool isFloat;
    int channels;
    double seconds;
    uint64_t centre;
    Expect expect;
};

constexpr int64_t kStart = 1700000000;

const Case kCases[] = {
    // Perseus: rate and bandwidth from the rate code, byte rate 4x (16 bit) or 6x.
    {"perseus_125k_16", "perseus", 125000, 16, false, 1, 2, 7100000, {125000, 16, 500000, 2, 86, 100000, 7100000, true, "Perseus"}},
    {"perseus_250k_24", "perseus", 250000, 24, false, 1, 1, 7100000, {250000, 24, 1500000, 1, 86, 200000, 7100000, true, "Perseus"}},
    {"perseus_2M_16", "perseus", 2000000, 16, false, 1, 0.5, 7100000, {2000000, 16, 8000000, 0, 86, 1600000, 7100000, true, "Perseus"}},
    // Studio1: fmt chunk values, 32 bits reported as 24, bandwidth 0.8 x rate.
    {"studio1_48k_16", "studio1", 48000, 16, false, 1, 2, 9650000, {48000, 16, 192000, 2, 90, 38400, 9650000, true, "Studio1"}},
    {"studio1_48k_24", "studio1", 48000, 24, false, 1, 2, 9650000, {48000, 24, 288000, 2, 90, 38400, 9650000, true, "Studio1"}},
    {"studio1_48k_32", "studio1", 48000, 32, false, 1, 2, 9650000, {48000, 24, 384000, 2, 90, 38400, 9650000, true, "Studio1"}},
    // SDRuno: length from the date records, samples from the data chunk's payload at 216.
    {"sdruno_62k5_16", "studio1format2", 62500, 16, false, 1, 2, 3630000, {62500, 16, 250000, 2, 216, 50000, 3630000, true, "SDRuno (Studio1 Type 2)"}},
    {"sdruno_48k_24", "studio1format2", 48000, 24, false, 1, 2, 3630000, {48000, 24, 288000, 2, 216, 38400, 3630000, true, "SDRuno (Studio1 Type 2)"}},
    // ELAD: bandwidth as stored (the generator stores the rate), byte rate rate x 2 x bits / 8.
    {"elad_48k_16", "elad", 48000, 16, false, 1, 2, 14200000, {48000, 16, 192000, 2, 252, 48000, 14200000, true, "Elad"}},
    {"elad_48k_24", "elad", 48000, 24, false, 1, 2, 14200000, {48000, 24, 288000, 2, 252, 48000, 14200000, true, "Elad"}},
    {"elad_48k_32", "elad", 48000, 32, false, 1, 2, 14200000, {48000, 32, 384000, 2, 252, 48000, 14200000, true, "Elad"}},
    // RFSpace: samples from the data chunk's payload (122 after a 68-byte auxi chunk, 44 in a plain file).
    {"rfspace_48k_16", "rfspace", 48000, 16, false, 1, 2, 5000000, {48000, 16, 192000, 2, 122, 38400, 5000000, true, "RFSpace"}},
    {"rfspace_48k_32f", "rfspace", 48000, 32, true, 1, 2, 5000000, {48000, 32, 384000, 2, 122, 38400, 5000000, true, "RFSpace"}},
    {"rfspace1_48k_16", "rfspace1", 48000, 16, false, 1, 2, 5000000, {48000, 16, 192000, 2, 44, 48000, 0, false, "RFSpace"}},
    // SDR Console WAV: values from the XML text; seconds = rate quotient / 4 (16 bit) or / 6.
    {"sdrconsole_48k_16", "sdrconsole", 48000, 16, false, 1, 2, 145500000, {48000, 16, 192000, 2, 0, 38400, 145500000, true, "SDR Console"}},
    {"sdrconsole_48k_32f", "sdrconsole", 48000, 32, true, 1, 3, 145500000, {48000, 32, 384000, 3, 0, 38400, 145500000, true, "SDR Console"}},
    // SDR Console RF64: data length from ds64.
    {"rf64_48k_16", "sdrconsolerf64", 48000, 16, false, 1, 3, 10000000, {48000, 16, 192000, 3, 756, 38400, 10000000, true, "SDR Console RF64"}},
    {"rf64_48k_32f", "sdrconsolerf64", 48000, 32, true, 1, 3, 10000000, {48000, 32, 384000, 3, 756, 38400, 10000000, true, "SDR Console RF64"}},
    {"rf64_48k_24", "sdrconsolerf64", 48000, 24, false, 1, 3, 10000000, {48000, 24, 288000, 3, 756, 38400, 10000000, true, "SDR Console RF64"}},
    // Linrad: 16-bit words, 4 bytes per channel and instant, bandwidth = rate.
    {"linrad_48k_1ch", "linrad", 48000, 16, false, 1, 2, 1296000000, {48000, 16, 192000, 2, 41, 48000, 1296000000, true, ""}},
    {"linrad_48k_2ch", "linrad", 48000, 16, false, 2, 2, 1296000000, {48000, 16, 384000, 2, 41, 48000, 1296000000, true, ""}},
};

class FormatsTest : public RecordingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FormatsTest, FillsHeaderFields)
{
    const Case& c = GetParam();
    testgen::RecordingParams params;
    params.format = c.format;
    params.sampleRate = c.rate;
    params.sample.bits = c.bits;
    params.sample.isFloat = c.isFloat;
    params.channels = c.channels;
    params.seconds = c.seconds;
    params.centerFreqHz = c.centre;
    params.startUnix = kStart;
    const testgen::GeneratedRecording g = generate(params);

    RecordingFileClass r = open(g.path);
    const Expect& e = c.expect;
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(r.samples_per_sec, e.samplesPerSec);
    EXPECT_EQ(r.bits_per_sample, e.bitsPerSample);
    EXPECT_EQ(r.avg_bytes_per_sec, e.avgBytesPerSec);
    EXPECT_EQ(r.numberSeconds, e.numberSeconds);
    EXPECT_EQ(r.Bandwidth, e.bandwidth);
    EXPECT_EQ(r.CenterFreq, e.centerFreq);
    const uint64_t start = e.startFromParams ? static_cast<uint64_t>(kStart) : 0;
    EXPECT_EQ(r.startTimestamp, start);
    EXPECT_EQ(r.dt1.totalSeconds(), static_cast<int64_t>(start) + PlatformDate::kUnixTo1904);
    EXPECT_EQ(r.formatName, e.formatName);
    ASSERT_TRUE(r.ReadStream);
    if (e.dataStart != 0) {
        EXPECT_EQ(r.dataStartPositon, e.dataStart);
        EXPECT_EQ(r.ReadStream->position(), e.dataStart);
    }
    // The SDR Console text holds no end; start plus length stands for it.
    EXPECT_EQ(r.endTimestsamp, start + r.numberSeconds);
}

INSTANTIATE_TEST_SUITE_P(Readers, FormatsTest, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

}
