// The format dispatcher's cascade: file-name steps, forced formats, header
// steps, the system-log trace, the messages and where the bandwidth
// percentage applies, as one table of cases.
#include "recording/recordingfixture.h"

#include "support/permissionshold.h"
#include "support/writerlessfifo.h"
#include "testgen/bytewriter.h"

namespace {

enum class Content {
    Plain,          // 44-byte WAV, "data" at 36
    Perseus,        // "rcvr" of 34 bytes at 36
    Studio1,        // "auxi" of 38 bytes at 36
    Studio1Rcvr38,  // "rcvr" of 38 bytes at 36
    Sdruno,         // "auxi" of 164 bytes at 36, "data" at 208
    Elad,           // "auxi" 164, "elad" 28, "data"
    RfSpace68,      // 18-byte fmt, "auxi" of 68 bytes at 38
    RfSpace72,      // 18-byte fmt, "auxi" of 72 bytes at 38
    SdrConsole,     // 18-byte fmt, "auxi" of 1414+ bytes at 38
    Rf64,           // SDR Console RF64
    Linrad,         // raw Linrad header
    NotRiff,        // text
    RiffNoWave,     // "RIFF" then "WAVEabcd"
    RiffList,       // RIFF/WAVE, fmt 16, "LIST" at 36
};

std::vector<uint8_t> contentBytes(Content c, const std::filesystem::path& scratch)
{
    auto fromGenerator = [&](const char* format, uint32_t rate) {
        testgen::RecordingParams s;
        s.format = format;
        s.sampleRate = rate;
        s.seconds = rate >= 125000 ? 0.05 : 1.0;
        s.fileName = "g";
        const auto g = testgen::writeRecording(s, scratch);
        std::ifstream f(g.path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    auto wavWithChunk = [](const char* id, uint32_t length) {
        testgen::ByteWriter w;
        w.text("RIFF").u32(8000).text("WAVE").text("fmt ").u32(16).u16(1).u16(2).u32(8000).u32(32000).u16(4).u16(16);
        w.text(id).u32(length).padTo(8000);
        return w.take();
    };
    switch (c) {
    case Content::Plain: return fromGenerator("rfspace1", 8000);
    case Content::Perseus: return fromGenerator("perseus", 125000);
    case Content::Studio1: return fromGenerator("studio1", 8000);
    case Content::Studio1Rcvr38: return wavWithChunk("rcvr", 38);
    case Content::Sdruno: return fromGenerator("studio1format2", 8000);
    case Content::Elad: return fromGenerator("elad", 8000);
    case Content::RfSpace68: return fromGenerator("rfspace", 8000);
    case Content::RfSpace72: {
        std::vector<uint8_t> b = fromGenerator("rfspace", 8000);
        b[42] = 72;
        return b;
    }
    case Content::SdrConsole: return fromGenerator("sdrconsole", 8000);
    case Content::Rf64: return fromGenerator("sdrconsolerf64", 8000);
    case Content::Linrad: return fromGenerator("linrad", 8000);
    case Content::NotRiff: return std::vector<uint8_t>(8000, 'x');
    case Content::RiffNoWave: {
        testgen::ByteWriter w;
        w.text("RIFF").u32(8000).text("WAVEabcd").padTo(8000);
        return w.take();
    }
    case Content::RiffList: return wavWithChunk("LIST", 100);
    }
    return {};
}

struct Expect {
    const char* formatName;  // "" for readers that set none
    const char* log;         // the one trace line, "" for none
    const char* message;     // "" for none
    bool adjusted;           // the bandwidth percentage ran
};

struct Case {
    const char* title;
    const char* fileName;
    Content content;
    int64_t forced;
    Expect expect;
};

const Expect kNoReader{"", "", "", false};

const Case kCases[] = {
    // Name steps come first and a forced format never overrides them.
    {"sdrsharp_name_beats_forced_perseus", "SDRSharp_20230101_123456Z_7100000Hz_IQ.wav", Content::Perseus, 2, {"SDR#", "", "", true}},
    {"sdrsharp_name_in_small_letters", "sdrsharp_20230101_123456Z_7100000Hz_IQ.wav", Content::Plain, 0, {"SDR#", "", "", true}},
    {"kiwirecorder_name", "20231015T143000Z_7100000_iq.wav", Content::Plain, 0, {"KiwiSDR KiwiRecorder", "", "", true}},
    {"kiwi_names_declined_go_on", "x_IQ.WAV", Content::Perseus, 0, {"Perseus", "Open file of type perseus", "", true}},
    {"sdrconnect_name_keeps_its_bandwidth", "SDRconnect_IQ_20240131_235959_7100000HZ.wav", Content::Plain, 0, {"SDRconnect", "", "", false}},
    // Name-or-forced steps.
    {"ddc_in_capitals", "REC.DDC", Content::Perseus, 0, {"", "", "", true}},
    {"ddc_name_needs_auto", "rec.ddc", Content::Perseus, 2, {"Perseus", "Open file of type perseus", "", true}},
    {"forced_winradio", "rec.wav", Content::Perseus, 10, {"", "", "", true}},
    {"forced_sdrsharp", "rec.wav", Content::Plain, 6, {"", "", "", true}},
    {"rf64_auto", "rec.wav", Content::Rf64, 0, {"SDR Console RF64", "", "", true}},
    {"forced_rf64_on_any_file", "rec.wav", Content::Perseus, 5, {"SDR Console RF64", "", "", true}},
    {"forced_linrad", "rec.wav", Content::Perseus, 12, {"", "Open file of type linrad", "", true}},
    // Header steps.
    {"linrad_signature", "rec.raw", Content::Linrad, 0, {"", "", "", true}},
    {"linrad_signature_beats_forced_sdrconsole", "rec.raw", Content::Linrad, 4, {"", "", "", true}},
    {"no_riff", "rec.wav", Content::NotRiff, 0, {"", "", "No RIFF Field", false}},
    {"no_riff_forced_sdrconsole", "rec.wav", Content::NotRiff, 4, {"", "", "No RIFF Field", false}},
    {"no_wavefmt", "rec.wav", Content::RiffNoWave, 0, {"", "", "No WAVEfmt Field: _WAVEabcd_", false}},
    {"sdrconsole_auto", "rec.wav", Content::SdrConsole, 0, {"SDR Console", "Open file of type sdr radio", "", true}},
    {"forced_sdrconsole_without_its_data_chunk", "rec.wav", Content::Perseus, 4, {"", "Open file of type sdr radio", "Bad data chunk ID", true}},
    {"hz_name_is_sdrsharp_baseband", "21-30-00_7100000Hz.wav", Content::Plain, 0, {"SDR# Baseband Recorder", "", "", true}},
    {"sdruno_hz_name_is_not_baseband", "SDRuno_20200904_204451Z_7100kHz.wav", Content::Sdruno, 0, {"SDRuno (Studio1 Type 2)", "Open file of type studio 1 format 2", "", true}},
    {"studio1_hz_name_is_not_baseband", "Studio1_20200904_204451Z_7100kHz.wav", Content::Studio1, 0, {"Studio1", "Open file of type studio 1", "", true}},
    {"rfspace_auxi_68", "rec.wav", Content::RfSpace68, 0, {"RFSpace", "Open file of type rf space 2", "", true}},
    {"rfspace_auxi_72", "rec.wav", Content::RfSpace72, 0, {"RFSpace", "Open file of type rf space 2", "", true}},
    {"forced_rfspace_on_perseus", "rec.wav", Content::Perseus, 3, {"RFSpace", "Open file of type rf space 2", "", true}},
    {"plain_wav_is_rfspace_1", "rec.wav", Content::Plain, 0, {"RFSpace", "Open file of type rf space 1", "", true}},
    {"elad", "rec.wav", Content::Elad, 0, {"Elad", "Open file of type elad", "", true}},
    {"forced_elad_without_elad_chunk", "rec.wav", Content::Studio1, 11, {"", "Open file of type elad", "Bad data chunk ID", true}},
    {"perseus", "rec.wav", Content::Perseus, 0, {"Perseus", "Open file of type perseus", "", true}},
    {"forced_perseus_on_studio1", "rec.wav", Content::Studio1, 2, {"", "Open file of type perseus", "Bad data chunk ID", true}},
    {"studio1_auxi_38", "rec.wav", Content::Studio1, 0, {"Studio1", "Open file of type studio 1", "", true}},
    {"studio1_rcvr_38", "rec.wav", Content::Studio1Rcvr38, 0, {"Studio1", "Open file of type studio 1", "", true}},
    {"rcvr_beats_forced_studio1_format2", "rec.wav", Content::Perseus, 9, {"Studio1", "Open file of type studio 1", "", true}},
    {"forced_studio1_on_plain", "rec.wav", Content::Plain, 8, {"Studio1", "Open file of type studio 1", "", true}},
    {"forced_studio1_on_sdruno", "rec.wav", Content::Sdruno, 8, {"Studio1", "Open file of type studio 1", "", true}},
    {"sdruno", "rec.wav", Content::Sdruno, 0, {"SDRuno (Studio1 Type 2)", "Open file of type studio 1 format 2", "", true}},
    {"forced_studio1_format2_on_elad", "rec.wav", Content::Elad, 9, {"", "Open file of type studio 1 format 2", "Bad data chunk ID", true}},
    // Out-of-range forced values leave the name steps, the Linrad signature,
    // the RIFF stops and the "rcvr" test.
    {"forced_out_of_range_rcvr", "rec.wav", Content::Perseus, 99, {"Studio1", "Open file of type studio 1", "", true}},
    {"forced_out_of_range_plain", "rec.wav", Content::Plain, 99, kNoReader},
    {"unknown_riff_wave", "rec.wav", Content::RiffList, 0, kNoReader},
};

class DispatcherTest : public RecordingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DispatcherTest, CallsTheReaderOfTheFirstStepThatHolds)
{
    const Case& c = GetParam();
    const auto path = writeFile(c.fileName, contentBytes(c.content, dir / "gen"));
    recordingSettings().prefsFileType = c.forced;
    recordingSettings().prefsBandwidthPercent = 150;  // out of range: corrected only when the override runs

    RecordingFileClass r = open(path);

    EXPECT_EQ(r.formatName, c.expect.formatName);
    std::vector<std::string> trace;
    for (const auto& l : logLines)
        if (l.rfind("Open file of type", 0) == 0)
            trace.push_back(l);
    EXPECT_EQ(trace, *c.expect.log ? std::vector<std::string>{c.expect.log} : std::vector<std::string>{});
    EXPECT_EQ(messages, *c.expect.message ? std::vector<std::string>{c.expect.message} : std::vector<std::string>{});
    EXPECT_EQ(recordingSettings().prefsBandwidthPercent.load(), c.expect.adjusted ? 100.0 : 150.0);
    if (c.expect.adjusted) {
        EXPECT_EQ(r.Bandwidth, r.samples_per_sec);
    }
    EXPECT_EQ(r.file, std::optional<std::filesystem::path>(path));
    EXPECT_EQ(r.theFile, r.file);
}

INSTANTIATE_TEST_SUITE_P(Cascade, DispatcherTest, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.title); });

class DispatcherStops : public RecordingTest {};

TEST_F(DispatcherStops, UnknownFormatDumpsTheHeaderToTheSystemLogWithoutMessage)
{
    const auto path = writeFile("rec.wav", contentBytes(Content::RiffList, dir / "gen"));
    RecordingFileClass r = open(path);
    ASSERT_EQ(logLines.size(), 2104u);
    EXPECT_EQ(logLines[0], "0 82 R");
    EXPECT_EQ(logLines[2100].substr(0, 5), "2100 ");
    EXPECT_EQ(logLines[2101], "formatID:'RIFF'");
    EXPECT_EQ(logLines[2102], "waveformatID:'WAVEfmt '");
    EXPECT_EQ(logLines[2103], "Unknown file format:'LIST'");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(r.numberSeconds, 0u);
    EXPECT_EQ(r.ReadStream->position(), 3000u);
}

// Each stop's message, left out for a silent recording, and whether the open
// showed one: a caller adds its own box only when it did not.
TEST_F(DispatcherStops, MessagesFollowSilent)
{
    struct Row {
        const char* why;
        std::optional<std::filesystem::path> file;
        std::string message;
    };
    const auto notRiff = writeFile("x.wav", std::vector<uint8_t>(4000, 'x'));
    const auto notWave = writeFile("y.wav", contentBytes(Content::RiffNoWave, dir / "gen"));
    const auto locked = writeFile("locked.wav", contentBytes(Content::Perseus, dir / "gen"));
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    std::filesystem::create_directories(dir / "folder.wav");
    const Row rows[] = {
        {"nil", std::nullopt, " is nil"},
        {"missing", dir / "missing.wav", (dir / "missing.wav").string() + " does not exist"},
        {"folder", dir / "folder.wav", "Can't Open File " + (dir / "folder.wav").string() + ", is it open by another application "},
        {"not riff", notRiff, "No RIFF Field"},
        {"not wave", notWave, "No WAVEfmt Field: _WAVEabcd_"},
        {"named pipe", dir / "pipe.wav", (dir / "pipe.wav").string() + " is not a recording: it is a named pipe"},
        {"device", dir / "device.wav", (dir / "device.wav").string() + " is not a recording: it is a device"},
        {"no permission", locked, "Can't Open File " + locked.string() + ", is it open by another application "},
    };
    // No one writes to the pipe: an open that waits would never return.
    WriterlessFifo pipe(dir / "pipe.wav");
    ASSERT_TRUE(pipe.made());
    std::filesystem::create_symlink("/dev/null", dir / "device.wav");
    // The tests may run as root, whom file permissions do not stop.
    const PermissionsHold permissions;
    ASSERT_TRUE(permissions.holding());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        for (const bool silent : {false, true}) {
            SCOPED_TRACE(silent);
            messages.clear();
            RecordingFileClass r;
            r.silent = silent;
            r.openMessageShown = silent;  // a new open starts with none shown
            r.OpenFile(row.file);
            EXPECT_EQ(r.file, row.file);
            EXPECT_EQ(r.theFile, row.file);
            EXPECT_EQ(messages, silent ? std::vector<std::string>{} : std::vector<std::string>{row.message});
            EXPECT_EQ(r.openMessageShown, !silent);
            EXPECT_FALSE(r.unreadableReason.empty());
        }
    }
    EXPECT_EQ(pipe.releasedReaders(), 0) << "opening waited on the named pipe";
}

TEST_F(DispatcherStops, ShortFileEndsQuietlyWithNothingSet)
{
    for (const size_t size : {size_t{0}, size_t{1}, size_t{2999}}) {
        const auto path = writeFile("SDRSharp_20230101_123456Z_7100000Hz_IQ.wav", std::vector<uint8_t>(size, 0xFF));
        RecordingFileClass r = open(path);
        EXPECT_TRUE(messages.empty());
        EXPECT_FALSE(r.openMessageShown);
        EXPECT_TRUE(logLines.empty());
        EXPECT_EQ(r.numberSeconds, 0u);
        EXPECT_EQ(r.samples_per_sec, 0u);
        EXPECT_TRUE(r.ReadStream);
        EXPECT_EQ(r.unreadableReason, "it is " + std::to_string(size) + " bytes long, too short to be a recording");
    }
}

TEST_F(DispatcherStops, ReopeningClearsOnlyTheLengths)
{
    testgen::RecordingParams s;
    s.format = "perseus";
    s.seconds = 0.1;
    const auto g = generate(s);
    const auto unknown = writeFile("rec.wav", contentBytes(Content::RiffList, dir / "gen"));
    RecordingFileClass r;
    r.OpenFile(g.path);
    ASSERT_EQ(r.formatName, "Perseus");
    ASSERT_NE(r.data_len, 0u);
    EXPECT_EQ(r.unreadableReason, "");
    r.OpenFile(unknown);
    EXPECT_EQ(r.unreadableReason, "its format is not recognised");
    EXPECT_FALSE(r.openMessageShown);
    EXPECT_EQ(r.data_len, 0u);
    EXPECT_EQ(r.filelength, 0u);
    EXPECT_EQ(r.formatName, "Perseus");
    EXPECT_EQ(r.samples_per_sec, 125000u);
    EXPECT_EQ(r.file, std::optional<std::filesystem::path>(unknown));
}

}
