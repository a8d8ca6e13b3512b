// The checks of a chain's members: before its waterfall is shown, every
// member still there, readable and of the length the chain was built with;
// before a start, every member holding samples of its span still there,
// readable, its header as built, holding those samples and, as libsolkat's
// fingerprint of its content tells, not another recording put in its place. What the check
// refuses is what libsolkat itself would fail to read: the same chains,
// started anyway through the real library, end with a read failure naming
// the member exactly where the check refused; around the span libsolkat
// does without a member it may not read, as at a recording's edges.
#include "chain/chainbuilder.h"
#include "chain/chainstartcheck.h"
#include "chain/filechainclass.h"
#include "dsp/fileoutputstatus.h"
#include "dsp/solkatcalls.h"
#include "dsp/solkattext.h"
#include "platform/sys/systemlog.h"
#include "recording/recordingfileclass.h"
#include "solkat_playback/playbackfixture.h"
#include "support/otherrecording.h"
#include "support/permissionshold.h"
#include "support/writerlessfifo.h"
#include "testgen/recordingrun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class ChainStartCheck : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    fs::path root{tmp.path().toStdString()};
    std::vector<testgen::GeneratedRecording> cuts;
    std::shared_ptr<RecordingFileClass> chain;

    void SetUp() override
    {
        testgen::RecordingParams p;
        p.format = "elad";
        p.sampleRate = 8000;
        p.fileName = "cut.wav";
        cuts = testgen::writeRecordingRun(p, {1.5, 1.5, 1.0}, root);
        chain = ChainBuilder::build({cuts[0].path, cuts[1].path, cuts[2].path}).recording;
        ASSERT_TRUE(chain);
        ASSERT_EQ(chain->chain->files.size(), 3u);
    }

    // A chain built anew, then its middle member changed by `change`; what
    // an earlier case left in the member's place goes first.
    void rebuildAndChangeMiddle(const std::function<void(const fs::path&)>& change)
    {
        std::error_code ec;
        fs::remove_all(cuts[1].path, ec);
        SetUp();
        change(cuts[1].path);
    }

public:  // the changes of the tables below reach in
    // A named pipe no program writes to, put in a member's place: a check
    // that waited in its open would be released (and counted) instead of
    // hanging.
    std::unique_ptr<WriterlessFifo> pipe;
    std::function<void(const fs::path&)> pipeInPlace()
    {
        return [this](const fs::path& p) {
            fs::remove(p);
            pipe = std::make_unique<WriterlessFifo>(p);
            ASSERT_TRUE(pipe->made());
        };
    }
    void TearDown() override
    {
        if (pipe)
            EXPECT_EQ(pipe->releasedReaders(), 0) << "a check waited on the pipe";
    }

    // Another recording's samples put in the middle member's place (see
    // putOtherSamples): from its data start on (the same header), or after its first 4 kB.
    std::function<void(const fs::path&)> otherSamplesFrom(bool headerOnly, bool renamedOver)
    {
        return [this, headerOnly, renamedOver](const fs::path& p) {
            putOtherSamples(p, headerOnly ? cuts[1].dataStart : 4096, renamedOver);
        };
    }
};

void folderInPlace(const fs::path& p)
{
    fs::remove(p);
    fs::create_directory(p);
}

// A device (one that would give endless zeros) under the member's name.
void deviceLinkInPlace(const fs::path& p)
{
    fs::remove(p);
    fs::create_symlink("/dev/zero", p);
}

// The words after the member's name for what is no recording now.
std::string noRecording(const char* what)
{
    return std::string("has changed since the chain was built: it is no longer a recording that can be read (it is ") +
           what + "). Select the files again.";
}

TEST_F(ChainStartCheck, AnUntouchedChainMayStart)
{
    EXPECT_EQ(chainChangeProblem(*chain, "shown"), QString());
}

TEST_F(ChainStartCheck, AChangedOrMissingMemberIsNamed)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        std::string says;
    } const cases[] = {
        {"deleted", [](const fs::path& p) { fs::remove(p); }, "is missing"},
        {"renamed", [](const fs::path& p) { fs::rename(p, p.string() + ".old"); }, "is missing"},
        {"grown", [](const fs::path& p) { std::ofstream(p, std::ios::app) << "more"; }, "has changed"},
        {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 4); }, "has changed"},
        // there, but no recording
        {"replaced by a folder", folderInPlace, noRecording("a folder")},
        {"replaced by a named pipe", pipeInPlace(), noRecording("a named pipe")},
        {"replaced by a link to /dev/zero", deviceLinkInPlace, noRecording("a device")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuildAndChangeMiddle(c.change);
        const QString why = chainChangeProblem(*chain, "shown");
        EXPECT_TRUE(why.contains(QString::fromStdString(cuts[1].path.string()))) << why.toStdString();
        EXPECT_TRUE(why.contains(QString::fromStdString(c.says))) << why.toStdString();
    }
}

// What follows a member's name where its content is no longer the one the chain was built from.
const char* const kOtherContent = "has changed since the chain was built: its content is not what it was (another "
                                  "recording put in its place, or its samples written over). Select the files again.";

// Before a start: a member that grew or was touched is read as built and
// may start, as may one whose bytes are as built under another status (its
// mode, a link, a copy renamed over it: libsolkat reads those too); one that
// lost whole samples, is gone, cannot be opened or holds other samples
// (another recording of the same size and layout, as libsolkat's
// fingerprint of its content tells) may not.
TEST_F(ChainStartCheck, AStartNeedsEveryMembersSamplesAsBuilt)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        std::optional<std::string> says;  // unset: may start
    } const cases[] = {
        {"untouched", [](const fs::path&) {}, std::nullopt},
        {"grown", [](const fs::path& p) { std::ofstream(p, std::ios::app) << std::string(4000, 'x'); }, std::nullopt},
        {"touched", [](const fs::path& p) { fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(5)); },
         std::nullopt},
        {"its mode changed", [](const fs::path& p) { fs::permissions(p, fs::perms::group_write, fs::perm_options::add); },
         std::nullopt},
        {"hard-linked", [](const fs::path& p) { fs::create_hard_link(p, p.string() + ".link"); }, std::nullopt},
        {"copied and the copy renamed over it",
         [](const fs::path& p) {
             fs::copy_file(p, p.string() + ".copy");
             fs::rename(p.string() + ".copy", p);
         },
         std::nullopt},
        {"cut by one sample", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 4); },
         "was cut short since the chain was built. Select the files again."},
        // the same size and header, other samples: its content tells
        {"replaced by another recording of the same size and layout", otherSamplesFrom(true, true), kOtherContent},
        {"written over after its first 4 kB", otherSamplesFrom(false, false), kOtherContent},
        {"removed", [](const fs::path& p) { fs::remove(p); }, "is missing."},
        // there, but no recording: the step is a replaced member's
        {"replaced by a named pipe", pipeInPlace(), noRecording("a named pipe")},
        {"replaced by a folder", folderInPlace, noRecording("a folder")},
        {"replaced by a link to /dev/zero", deviceLinkInPlace, noRecording("a device")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuildAndChangeMiddle(c.change);
        const QString why = chainStartProblem(*chain, 0, 4);
        if (!c.says) {
            EXPECT_EQ(why, QString());
            continue;
        }
        EXPECT_EQ(why.toStdString(), "The chain cannot be started: its file \"" + cuts[1].path.string() + "\" " + *c.says);
    }
}

// Building the chain logs what each member is; a start reads their headers
// again and writes nothing to the system log, also when a member is no
// recording any more (whose header a load would dump there line by line).
TEST_F(ChainStartCheck, AStartWritesNothingToTheSystemLog)
{
    std::vector<std::string> logged;
    systemlog::setSink([&](const std::string& line) { logged.push_back(line); });
    ASSERT_TRUE(ChainBuilder::build({cuts[0].path, cuts[1].path, cuts[2].path}).recording);
    EXPECT_FALSE(logged.empty()) << "building the chain logs its members";
    logged.clear();
    EXPECT_EQ(chainStartProblem(*chain, 0, 4), QString());
    std::vector<uint8_t> unknown(4000, 0);
    const std::string riffList("RIFF\xa0\x0f\0\0WAVEfmt \x10\0\0\0", 20);
    std::copy(riffList.begin(), riffList.end(), unknown.begin());
    std::copy_n("LIST", 4, unknown.begin() + 36);
    std::ofstream(cuts[1].path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(unknown.data()), static_cast<std::streamsize>(unknown.size()));
    EXPECT_TRUE(chainStartProblem(*chain, 0, 4).contains("it is no longer a recording that can be read"));
    systemlog::setSink(nullptr);
    EXPECT_TRUE(logged.empty()) << logged.size() << " lines, the first: " << logged.front();
}

TEST_F(ChainStartCheck, RecordingsWithoutMembersHaveNothingToCheck)
{
    RecordingFileClass single;
    EXPECT_EQ(chainChangeProblem(single, "shown"), QString());
    EXPECT_EQ(chainStartProblem(single, 0, 4), QString());
    single.chain = std::make_shared<FileChainClass>();
    EXPECT_EQ(chainChangeProblem(single, "shown"), QString());
    EXPECT_EQ(chainStartProblem(single, 0, 4), QString());
}

}  // namespace

// ---- which members a start reads ----

namespace {

// Recordings of `seconds` at `rate` cut from one upper-sideband tone (1000 Hz
// above 7101 kHz), written anew in root/run.
std::vector<testgen::GeneratedRecording> writeToneRun(const fs::path& root, uint32_t rate,
                                                      const std::vector<double>& seconds)
{
    std::error_code ec;
    fs::remove_all(root / "run", ec);
    fs::create_directories(root / "run");
    testgen::RecordingParams p;
    p.format = "elad";
    p.sampleRate = rate;
    p.fileName = "cut.wav";
    p.signal.modulation = testgen::Modulation::USB;
    p.signal.offsetHz = 1000;
    p.signal.audioHz = 1000;
    p.signal.amplitude = 0.3;
    return testgen::writeRecordingRun(p, seconds, root / "run");
}

constexpr uint32_t kSpanRate = 8000;

// What became of the middle member of a chain of three 10 s recordings.
struct Loss {
    const char* name;
    void (*apply)(const testgen::GeneratedRecording& member);
    const char* says;  // the message's words after the member's name
};
const Loss kLosses[] = {
    {"cut to 4 s",  // it holds chain seconds 10 to 14
     [](const testgen::GeneratedRecording& m) { fs::resize_file(m.path, m.dataStart + 4 * m.bytesPerSecond); },
     "was cut short since the chain was built. Select the files again."},
    {"removed", [](const testgen::GeneratedRecording& m) { fs::remove(m.path); }, "is missing."},
    {"unreadable", [](const testgen::GeneratedRecording& m) { fs::permissions(m.path, fs::perms::none); },
     "cannot be read (Permission denied)."},
    {"replaced by another recording of the same size and layout",
     [](const testgen::GeneratedRecording& m) { putOtherSamples(m.path, m.dataStart, true); }, kOtherContent},
};

// Spans in chain seconds, and what becomes of their start: one mark per
// loss, in the order of kLosses, 'R' refused, '-' started. What a start
// reads around its span (the filters' reach, the lead-in, the samples that
// play its last moments) is never checked.
struct SpanCase {
    const char* name;
    int64_t start, end;
    const char* refused;
};
const SpanCase kSpans[] = {
    {"only before it", 1, 5, "----"},
    {"ending where it begins", 5, 10, "----"},
    {"into the part still held", 8, 12, "-RRR"},
    {"across it", 5, 25, "RRRR"},
    {"only the part still held", 11, 13, "-RRR"},
    {"ending where the part held ends", 11, 14, "-RRR"},
    {"from the part held on past it", 12, 15, "RRRR"},
    {"beginning where it ends", 20, 25, "----"},
    {"only after it", 22, 28, "----"},
};

class ChainSpans : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    fs::path root{tmp.path().toStdString()};
    std::vector<testgen::GeneratedRecording> cuts;
    std::shared_ptr<RecordingFileClass> chain;

    // The windows of libsolkat's runs here are never opened, so none quits
    // its playback thread as a closing main window does.
    void TearDown() override { dsp::QuitOstrelThread(); }

    // A chain of three 10 s recordings cut from one 1000 Hz tone on the
    // upper sideband of 7101 kHz, built anew, its middle member lost as `loss` says.
    void buildAndLose(const Loss& loss)
    {
        cuts = writeToneRun(root, kSpanRate, {10.0, 10.0, 10.0});
        chain = ChainBuilder::build({cuts[0].path, cuts[1].path, cuts[2].path}).recording;
        ASSERT_TRUE(chain);
        ASSERT_EQ(chain->chain->files.size(), 3u);
        ASSERT_EQ(chain->numberSeconds, 30u);
        loss.apply(cuts[1]);
    }

    QString refusal(const Loss& loss) const
    {
        return "The chain cannot be started: its file \"" + QString::fromStdString(cuts[1].path.string()) + "\" " +
               loss.says;
    }

    // Seconds [start, end) of the chain demodulated to `out` by the real
    // libsolkat, USB 7101 to 7103.5 kHz, with no check before; returns when
    // the output has ended.
    dsp::FileOutputStatus demodulate(int64_t start, int64_t end, const fs::path& out)
    {
        dsp::SetAgcParameters(1, 0, -130, 0, 0, 100);
        dsp::SetSampleEncoding(0);
        dsp::SetFileOutputAppend(0);
        dsp::SetPlaybackChainFile(chain->chain->mb->data(), out.c_str(), 16, 0, start, end, 7101.0, 7103.5, 0.0,
                                  static_cast<double>(chain->CenterFreq), kSpanRate, 4);
        playbacktest::waitUntil([] { return dsp::readFileOutputStatus().ended(); });
        return dsp::readFileOutputStatus();
    }
};

// Only a span whose own samples the member lost is refused.
TEST_F(ChainSpans, OnlyASpanThatReadsWhatTheMemberLostIsRefused)
{
    for (size_t l = 0; l < std::size(kLosses); ++l) {
        const Loss& loss = kLosses[l];
        buildAndLose(loss);
        const PermissionsHold hold;  // mode 000 refuses root too
        for (const SpanCase& span : kSpans) {
            SCOPED_TRACE(std::string(loss.name) + ", " + span.name);
            const bool refused = span.refused[l] == 'R';
            const QString why = chainStartProblem(*chain, span.start, span.end);
            EXPECT_EQ(why.toStdString(), refused ? refusal(loss).toStdString() : std::string());
        }
    }
}

// The check and libsolkat agree: each span of the table, demodulated to a
// file through the real library without the check, completes with the tone
// where the check lets it start (beside the lost member too: libsolkat does
// without it as at a recording's edge), and ends with a read failure naming
// the member where the check refuses it.
TEST_F(ChainSpans, WhatTheCheckRefusesLibsolkatCannotRead)
{
    for (const Loss& loss : kLosses) {
        buildAndLose(loss);
        for (const SpanCase& span : kSpans) {
            SCOPED_TRACE(std::string(loss.name) + ", " + span.name);
            const fs::path out = root / "out.wav";
            fs::remove(out);
            const PermissionsHold hold;  // also for the library's run, whose thread starts here
            const bool refused = !chainStartProblem(*chain, span.start, span.end).isEmpty();
            const dsp::FileOutputStatus status = demodulate(span.start, span.end, out);
            ASSERT_TRUE(status.ended()) << "the output never ended";
            if (refused) {
                EXPECT_EQ(status.outcome, dsp::FileOutcome::RecordingUnreadable);
                EXPECT_NE(dsp::readFileOutputFailureReason().find(cuts[1].path.string()), std::string::npos)
                    << dsp::readFileOutputFailureReason();
                EXPECT_FALSE(fs::exists(out));
                continue;
            }
            EXPECT_EQ(status.outcome, dsp::FileOutcome::Complete) << dsp::readFileOutputFailureReason();
            const playbacktest::Wav wav = playbacktest::readWav(out.string());
            ASSERT_TRUE(wav.ok);
            const double seconds = static_cast<double>(span.end - span.start);
            EXPECT_NEAR(static_cast<double>(wav.samples.size()), seconds * wav.rate, 0.01 * wav.rate);
            const auto rate = static_cast<size_t>(wav.rate);
            const playbacktest::Tone tone = playbacktest::measureTone(wav.samples, wav.rate, rate / 2, wav.samples.size() - rate / 2);
            EXPECT_NEAR(tone.frequency, 1000.0, 2.0);
            EXPECT_GE(tone.snrDb, 30.0);
        }
    }
}

// A span the check lets play still ends, and is named, when the run reaches
// the lost member (here by a seek to chain second 15): libsolkat stops the
// run there with a read failure. The message says the member changed since
// the chain was built where another recording is in its place, and nothing
// of the kind where it is gone, cut or unreadable.
TEST_F(ChainSpans, APlaybackThatReachesTheLostMemberEndsWithAReadFailure)
{
    dsp::StopSoundOutput();
    for (const Loss& loss : kLosses) {
        SCOPED_TRACE(loss.name);
        buildAndLose(loss);
        const PermissionsHold hold;
        ASSERT_EQ(chainStartProblem(*chain, 1, 5), QString());
        dsp::SetPlaybackPause(1);
        dsp::SetSampleEncoding(0);
        dsp::SetPlaybackChainFile(chain->chain->mb->data(), "", 16, 0, 1, 5, 7101.0, 7103.5, 0.0,
                                  static_cast<double>(chain->CenterFreq), kSpanRate, 4);
        ASSERT_NE(dsp::GetPlaybackOK(), 0);
        dsp::SetPlaybackTimeIntoFile(15);
        dsp::SetPlaybackPause(0);
        EXPECT_TRUE(playbacktest::waitUntil([] { return dsp::GetPlaybackOK() == 0; })) << "the run never ended";
        const std::string failed = dsp::readPlaybackReadFailure();
        EXPECT_EQ(failed, cuts[1].path.string());
        const bool otherFile = std::string(loss.says) == kOtherContent;
        EXPECT_EQ(chainReadFailureProblem(chain->chain.get(), failed).toStdString(),
                  otherFile ? "Playback stopped: the file \"" + failed + "\" " + kOtherContent : std::string());
        dsp::StopPlaybackFile();
    }
}

}  // namespace

// ---- what a file output reads around its span ----

namespace {

constexpr uint32_t kReachRate = 48000;
constexpr double kReachMargin = 0.005;  // [s] either side of the reach

// A chain's neighbour of the span lost just past or inside the reach of its
// filters (SOLKAT_FILE_OUTPUT_REACH_SECONDS): the check looks only at the
// span's own samples, and libsolkat does without a member it may not read
// around them, so neither stops a file output.
class ChainReach : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    fs::path root{tmp.path().toStdString()};
    std::vector<testgen::GeneratedRecording> cuts;
    std::shared_ptr<RecordingFileClass> chain;

    void TearDown() override { dsp::QuitOstrelThread(); }

    // A chain of recordings of `seconds` cut from one upper-sideband tone
    // (1000 Hz above 7101 kHz), built anew.
    void build(const std::vector<double>& seconds)
    {
        cuts = writeToneRun(root, kReachRate, seconds);
        std::vector<fs::path> paths;
        for (const auto& c : cuts)
            paths.push_back(c.path);
        chain = ChainBuilder::build(paths).recording;
        ASSERT_TRUE(chain);
        ASSERT_EQ(chain->chain->files.size(), seconds.size());
    }
};

// The narrowest USB range moved across its carrier reference by the
// passband tuning (100 Hz, 80 Hz below it: a channel that was once
// decimated to 188 Hz, where libsolkat read 0.355 s either side), seconds 1
// to 2 of the chain, next to a member lost as each case says.
TEST_F(ChainReach, AMemberLostPastOrInsideTheReachNeverStopsAFileOutput)
{
    constexpr double reach = SOLKAT_FILE_OUTPUT_REACH_SECONDS;
    const auto cutTo = [](double seconds) {
        return [seconds](const testgen::GeneratedRecording& m) {
            const uint64_t frame = m.bytesPerSecond / kReachRate;
            fs::resize_file(m.path, m.dataStart + frame * static_cast<uint64_t>(std::llround(seconds * kReachRate)));
        };
    };
    const auto remove = [](const testgen::GeneratedRecording& m) { fs::remove(m.path); };
    struct Case {
        const char* name;
        std::vector<double> seconds;  // of the members
        size_t lost;                  // the member lost
        std::function<void(const testgen::GeneratedRecording&)> apply;
    } const cases[] = {
        {"the member after the span cut just past the reach", {2.0, 1.0}, 1, cutTo(reach + kReachMargin)},
        {"the member after the span cut inside the reach", {2.0, 1.0}, 1, cutTo(reach - kReachMargin)},
        {"the member before the span gone, ending just past the reach",
         {1.0 - reach - kReachMargin, 2.0 + reach + kReachMargin}, 0, remove},
        {"the member before the span gone, ending inside the reach",
         {1.0 - reach + kReachMargin, 2.0 + reach - kReachMargin}, 0, remove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.seconds);
        c.apply(cuts[c.lost]);
        ASSERT_EQ(chainStartProblem(*chain, 1, 2), QString());
        const fs::path out = root / "out.wav";
        dsp::SetAgcParameters(1, 0, -130, 0, 0, 100);
        dsp::SetSampleEncoding(0);
        dsp::SetFileOutputAppend(0);
        dsp::SetPlaybackChainFile(chain->chain->mb->data(), out.c_str(), 16, 0, 1, 2, 7101.0, 7101.1, -0.08,
                                  static_cast<double>(chain->CenterFreq), kReachRate, 4);
        dsp::FileOutputStatus status = dsp::readFileOutputStatus();
        for (int i = 0; i < 6000 && !status.ended(); ++i) {  // bounded: a fault fails instead of hanging
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            status = dsp::readFileOutputStatus();
        }
        ASSERT_TRUE(status.ended()) << "the output never ended";
        EXPECT_EQ(status.outcome, dsp::FileOutcome::Complete) << dsp::readFileOutputFailureReason();
        EXPECT_EQ(playbacktest::readWav(out.string()).samples.size(), 48000u) << "a second at 48 kS/s";
    }
}

}  // namespace
