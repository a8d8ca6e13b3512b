// A recording's sample layout (rate, word size, encoding, I/Q channels, data
// start, centre) as an open leaves it, the words for the first way two
// layouts differ, and a second open of a file: silent whatever the file
// holds, and read with the settings of the first open, so that Settings
// changed since never look like a changed file.
#include "recording/samplelayout.h"
#include "recordingfixture.h"
#include "support/writerlessfifo.h"

namespace {

using Encoding = RecordingFileClass::SampleEncoding;

class SampleLayoutTest : public RecordingTest {};

TEST_F(SampleLayoutTest, TheFirstDifferenceIsNamed)
{
    const SampleLayout was{48000, 32, Encoding::SignedInteger, 1, 1470, 7100000};
    struct Case {
        const char* name;
        void (*change)(SampleLayout&);
        const char* says;
    } const cases[] = {
        {"same", [](SampleLayout&) {}, ""},
        {"rate", [](SampleLayout& l) { l.samplesPerSec = 96000; }, "its sample rate is now 96000 Hz, not 48000 Hz"},
        {"word size", [](SampleLayout& l) { l.bitsPerSample = 24; }, "its word size is now 24 bits, not 32 bits"},
        {"encoding", [](SampleLayout& l) { l.encoding = Encoding::IeeeFloat; },
         "its samples are now floating point, not integer"},
        {"channels", [](SampleLayout& l) { l.iqChannels = 2; }, "it now holds 2 I/Q channels, not 1"},
        {"data start", [](SampleLayout& l) { l.dataStart = 252; }, "its samples now begin at byte 252, not 1470"},
        {"centre", [](SampleLayout& l) { l.centerFreq = 7200000; },
         "its centre frequency is now 7200000 Hz, not 7100000 Hz"},
        {"rate and centre: the rate is named", [](SampleLayout& l) { l.samplesPerSec = 125000; l.centerFreq = 1; },
         "its sample rate is now 125000 Hz, not 48000 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleLayout now = was;
        c.change(now);
        EXPECT_EQ(sampleLayoutChange(was, now), c.says);
    }
}

TEST_F(SampleLayoutTest, AnOpenGivesTheReadersFields)
{
    testgen::RecordingParams p;
    p.format = "sdrconsole";
    p.sampleRate = 48000;
    p.sample.bits = 32;
    p.sample.isFloat = true;
    p.centerFreqHz = 7150000;
    const auto g = generate(p);
    const RecordingFileClass r = open(g.path);
    EXPECT_EQ(sampleLayoutOf(r), (SampleLayout{48000, 32, Encoding::IeeeFloat, r.numIqChannels, g.dataStart, 7150000}));
}

// The second open shows nothing of what the first would show in a box.
TEST_F(SampleLayoutTest, AReopenShowsNoBox)
{
    std::vector<uint8_t> notRiff(4000, 'x');
    const auto noRiff = writeFile("not-a-recording.wav", notRiff);
    testgen::RecordingParams p;
    p.format = "elad";
    p.sampleRate = 8000;
    std::vector<uint8_t> badData = testgen::findFormatWriter("elad")->header(p, 8000);
    badData[244] = 'x';  // "xata": the reader's "Bad data chunk ID"
    const auto badChunk = writeFile("bad-chunk.wav", badData, 4000);
    for (const auto& path : {noRiff, badChunk, dir / "missing.wav"}) {
        SCOPED_TRACE(path.filename().string());
        messages.clear();
        open(path);
        EXPECT_EQ(messages.size(), 1u) << "a load from the list shows its box";
        messages.clear();
        const std::unique_ptr<RecordingFileClass> again = reopenSilently(path, {});
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_FALSE(again->openMessageShown);
    }
}

// The trace a load writes to the system log ("Open file of type ...", an
// unknown header's 2,100-line dump) belongs to the load: the second open of
// the same file writes nothing there.
TEST_F(SampleLayoutTest, AReopenWritesNothingToTheSystemLog)
{
    struct Case {
        const char* format;  // testgen's; nullptr: a RIFF/WAVE file of no known kind
        const char* loadLogs;
    } const cases[] = {
        {"sdrconsole", "Open file of type sdr radio"}, {"rfspace", "Open file of type rf space"},
        {"elad", "Open file of type elad"},            {"perseus", "Open file of type perseus"},
        {"studio1", "Open file of type studio 1"},     {nullptr, "Unknown file format:'LIST'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format ? c.format : "unknown");
        std::filesystem::path path;
        if (c.format) {
            testgen::RecordingParams p;
            p.format = c.format;
            p.seconds = 0.1;
            path = generate(p).path;
        } else {
            testgen::ByteWriter w;
            w.text("RIFF").u32(4000).text("WAVEfmt ").u32(16).u16(1).u16(2).u32(8000).u32(32000).u16(4).u16(16);
            w.text("LIST").u32(100);
            path = writeFile("unknown.wav", w.data(), 4000);
        }
        logLines.clear();
        const RecordingFileClass loaded = open(path, true);
        EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                                [&](const std::string& l) { return l.rfind(c.loadLogs, 0) == 0; }))
            << "a load logs what it opened";
        logLines.clear();
        const std::unique_ptr<RecordingFileClass> again = reopenSilently(path, loaded.headerSettings);
        EXPECT_EQ(again->formatName, loaded.formatName);
        EXPECT_TRUE(logLines.empty()) << logLines.size() << " lines, the first: " << logLines.front();
    }
}

// A name the user chose that now stands for a pipe with no writer: the
// second open says what it is at once instead of waiting for a writer.
TEST_F(SampleLayoutTest, AReopenNeverWaitsOnAPipe)
{
    const WriterlessFifo fifo(dir / "shown.wav");
    ASSERT_TRUE(fifo.made());
    const std::unique_ptr<RecordingFileClass> again = reopenSilently(fifo.path(), {});
    EXPECT_FALSE(again->ReadStream);
    EXPECT_EQ(again->unreadableReason, "it is a named pipe");
    EXPECT_EQ(fifo.releasedReaders(), 0) << "the open waited for a writer";
    EXPECT_TRUE(messages.empty());
}

// The user's data offset and forced format as the first open had them.
TEST_F(SampleLayoutTest, AReopenReadsWithTheFirstOpensSettings)
{
    testgen::RecordingParams p;
    p.format = "elad";
    p.sampleRate = 8000;
    const auto g = generate(p);
    recordingSettings().setDataOffset(kOffsetElad, 40);
    const RecordingFileClass first = open(g.path);
    ASSERT_EQ(first.dataStartPositon, g.dataStart + 40);
    EXPECT_EQ(first.headerSettings.dataOffset, 40);
    EXPECT_EQ(first.headerSettings.forcedFormat, 0);

    recordingSettings().setDataOffset(kOffsetElad, -12);
    recordingSettings().prefsFileType = 12;  // Linrad forced
    const std::unique_ptr<RecordingFileClass> again = reopenSilently(g.path, first.headerSettings);
    EXPECT_EQ(sampleLayoutOf(*again), sampleLayoutOf(first));
    EXPECT_EQ(again->formatName, first.formatName);

    const RecordingFileClass now = open(g.path, true);
    EXPECT_NE(sampleLayoutOf(now), sampleLayoutOf(first)) << "a new load reads with the settings as they are now";
}

}  // namespace
