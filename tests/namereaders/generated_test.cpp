// The name-stamped readers against recordings the generator writes, through
// OpenFile: one row per format, word size and layout.
#include "recording/recordingfixture.h"

namespace {

struct Case {
    const char* label;
    const char* format;
    int bits;
    bool isFloat;
    uint64_t sparseBytes;  // > 0: the header declares this many data bytes (sparse file)
    uint64_t dataStart;
    const char* formatName;
};

constexpr uint32_t kRate = 8000;
constexpr int64_t kStart = 1718000000;  // 2024-06-10 06:13:20 UTC
constexpr uint64_t kCentre = 7100000;

const Case kCases[] = {
    {"sdrsharp_8", "sdrsharp", 8, false, 0, 46, "SDR#"},
    {"sdrsharp_16", "sdrsharp", 16, false, 0, 46, "SDR#"},
    {"sdrsharp_32f", "sdrsharp", 32, true, 0, 46, "SDR#"},
    {"baseband_16", "sdrsharpbaseband", 16, false, 0, 44, "SDR# Baseband Recorder"},
    {"gqrx_32f", "gqrx", 32, true, 0, 0, "Gqrx"},
    {"sdrpp_16", "sdrpp", 16, false, 0, 44, "SDR++"},
    {"kiwi_browser_16", "kiwifilebrowser", 16, false, 0, 46, "KiwiSDR File Browser"},
    {"kiwirecorder_16", "kiwirecorder", 16, false, 0, 48, "KiwiSDR KiwiRecorder"},
    {"sdrconnect_8", "sdrconnect", 8, false, 0, 80, "SDRconnect"},
    {"sdrconnect_16", "sdrconnect", 16, false, 0, 80, "SDRconnect"},
    {"sdrconnect_24", "sdrconnect", 24, false, 0, 80, "SDRconnect"},
    {"sdrconnect_32", "sdrconnect", 32, false, 0, 80, "SDRconnect"},
    {"sdrconnect_32f", "sdrconnect", 32, true, 0, 80, "SDRconnect"},
    {"sdrconnect_rf64_16", "sdrconnectrf64", 16, false, 0, 80, "SDRconnect"},
    {"sdrconnect_rf64_32f", "sdrconnectrf64", 32, true, 0, 80, "SDRconnect"},
    // Over 4 GiB: only the ds64 chunk can say how long it is.
    {"sdrconnect_rf64_5GiB", "sdrconnectrf64", 16, false, 5ull << 30, 80, "SDRconnect"},
};

class NameStampedGenerated : public RecordingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(NameStampedGenerated, OpensWithTheGeneratedFields)
{
    const Case& c = GetParam();
    recordingSettings().prefsBandwidthPercent = 80;
    testgen::RecordingParams params;
    params.format = c.format;
    params.sampleRate = kRate;
    params.sample.bits = c.bits;
    params.sample.isFloat = c.isFloat;
    params.centerFreqHz = kCentre;
    params.startUnix = kStart;
    params.seconds = 2.5;
    params.sparseDataBytes = c.sparseBytes;
    const testgen::GeneratedRecording g = generate(params);
    ASSERT_EQ(g.dataStart, c.dataStart);

    RecordingFileClass r = open(g.path);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(r.formatName, c.formatName);
    EXPECT_EQ(r.samples_per_sec, kRate);
    EXPECT_EQ(r.bits_per_sample, static_cast<uint64_t>(c.bits));
    EXPECT_EQ(r.avg_bytes_per_sec, g.bytesPerSecond);
    EXPECT_EQ(r.CenterFreq, kCentre);
    EXPECT_EQ(r.numberSeconds, g.dataBytes / g.bytesPerSecond);
    // SDRconnect keeps the whole rate as its bandwidth; the others take the percentage.
    EXPECT_EQ(r.Bandwidth, std::string(c.format).rfind("sdrconnect", 0) == 0 ? kRate : kRate * 8 / 10);
    if (std::string(c.format) != "sdrsharpbaseband") {
        EXPECT_EQ(r.startTimestamp, static_cast<uint64_t>(kStart));
    }
    EXPECT_EQ(r.endTimestsamp, r.startTimestamp + r.numberSeconds);
    EXPECT_EQ(r.dataStartPositon, c.dataStart);
    ASSERT_TRUE(r.ReadStream);
    EXPECT_EQ(r.ReadStream->position(), c.dataStart);
    if (c.sparseBytes) {
        EXPECT_EQ(r.data_len, c.sparseBytes);
    }

    // The bytes at the data start are the first samples written.
    const RecordingFileClass::Block& first = r.ReadBytes(16);
    auto file = BinaryStream::openReadOnly(g.path);
    file->setPosition(g.dataStart);
    EXPECT_EQ(first, file->read(16));
}

INSTANTIATE_TEST_SUITE_P(Formats, NameStampedGenerated, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.label); });

}  // namespace
