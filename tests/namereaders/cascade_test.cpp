// The demo folder holds a recording of every format Kavlor reads; each is
// opened through the whole dispatch cascade, as the recording list opens them.
#include <fcntl.h>
#include <sys/stat.h>

#include <map>
#include <set>

#include "recording/recordingfixture.h"
#include "testgen/demofolder.h"

namespace {

// What OpenFile gives for each format beyond the generator's parameters.
struct Expect {
    const char* formatName;
    bool recognised;         // false: known by name only, no header field read
    uint64_t secondsShort;   // seconds fewer than written
    bool startKnown;         // false: the format stores no start (0)
    bool centreKnown;        // false: the format stores no centre frequency (0)
};

const std::map<std::string, Expect> kExpect = {
    {"perseus", {"Perseus", true, 0, true, true}},
    {"studio1", {"Studio1", true, 0, true, true}},
    {"studio1format2", {"SDRuno (Studio1 Type 2)", true, 0, true, true}},
    {"elad", {"Elad", true, 0, true, true}},
    {"rfspace", {"RFSpace", true, 0, true, true}},
    {"rfspace1", {"RFSpace", true, 0, false, false}},
    {"sdrconsole", {"SDR Console", true, 0, true, true}},
    {"sdrconsolerf64", {"SDR Console RF64", true, 0, true, true}},
    {"linrad", {"", true, 0, true, true}},
    {"winradio", {"", false, 0, false, false}},
    {"sdrsharp", {"SDR#", true, 0, true, true}},
    {"sdrsharpbaseband", {"SDR# Baseband Recorder", true, 0, true, true}},
    {"gqrx", {"Gqrx", true, 0, true, true}},
    {"sdrpp", {"SDR++", true, 0, true, true}},
    {"kiwifilebrowser", {"KiwiSDR File Browser", true, 0, true, true}},
    {"kiwirecorder", {"KiwiSDR KiwiRecorder", true, 0, true, true}},
    {"sdrconnect", {"SDRconnect", true, 0, true, true}},
    {"sdrconnectrf64", {"SDRconnect", true, 0, true, true}},
};

class WholeCascade : public RecordingTest {};

TEST_F(WholeCascade, EveryFormatInOneFolder)
{
    const std::vector<testgen::RecordingParams> paramList = testgen::demoParams();
    const std::vector<testgen::GeneratedRecording> written = testgen::writeDemoFolder(dir);
    ASSERT_EQ(paramList.size(), written.size());
    // Every format, some in more than one layout.
    std::set<std::string> formats;
    for (const testgen::RecordingParams& p : paramList)
        formats.insert(p.format);
    std::set<std::string> expected;
    for (const auto& [format, e] : kExpect)
        expected.insert(format);
    EXPECT_EQ(formats, expected) << "a format without an expectation, or one the folder misses";
    std::map<std::string, size_t> indexOf;
    for (size_t i = 0; i < written.size(); ++i)
        indexOf[written[i].path.filename().string()] = i;
    ASSERT_EQ(indexOf.size(), written.size()) << "two recordings of one name";

    size_t opened = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ASSERT_EQ(indexOf.count(name), 1u);
        const testgen::RecordingParams& params = paramList[indexOf[name]];
        ASSERT_EQ(kExpect.count(params.format), 1u) << params.format;
        const Expect& e = kExpect.at(params.format);

        if (params.format == "sdrsharpbaseband") {
            // No date in its name: the recorder's last write, at its stop, dates it.
            const int64_t stop = params.startUnix + static_cast<int64_t>(params.seconds);
            const struct timespec times[2] = {{stop, 0}, {stop, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, entry.path().c_str(), times, 0), 0);
        }
        RecordingFileClass r = open(entry.path());
        ++opened;
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(r.formatName, e.formatName);
        if (!e.recognised) {
            EXPECT_EQ(r.numberSeconds, 0u);
            continue;
        }
        EXPECT_EQ(r.samples_per_sec, params.sampleRate);
        EXPECT_EQ(r.bits_per_sample, static_cast<uint64_t>(params.sample.bits));
        EXPECT_EQ(r.CenterFreq, e.centreKnown ? params.centerFreqHz : 0);
        EXPECT_EQ(r.numberSeconds, static_cast<uint64_t>(params.seconds) - e.secondsShort);
        const int64_t start = e.startKnown ? params.startUnix : 0;
        EXPECT_EQ(static_cast<int64_t>(r.startTimestamp), start);
        EXPECT_EQ(r.endTimestsamp, r.startTimestamp + r.numberSeconds);
    }
    EXPECT_EQ(opened, written.size());
}

}  // namespace
