// A chain whose member no longer holds the samples a start reads, whose
// header no longer gives what the chain was built with, or that holds
// another recording's samples, of the same size or copied over it in place
// shorter or longer (libsolkat's fingerprint of its content tells), does
// not start:
// Play, a loop restart and both demodulation buttons on the real main window
// show the message naming the member and send nothing to libsolkat. An
// untouched chain starts, and so does one whose member grew or was touched
// (libsolkat reads it as built) or holds its bytes as built under another
// status (its mode, a link, a copy renamed over it), and a span that reads
// nothing of the changed member.
#include "chain/chainbuilder.h"
#include "chain/filechainclass.h"
#include "mainplayback/startpaths.h"
#include "mainwindow/mainwindow.h"
#include "recording/recordingfileclass.h"
#include "support/fakedialogs.h"
#include "support/mainwindowload.h"
#include "support/otherrecording.h"
#include "support/permissionshold.h"
#include "testgen/formatwriter.h"
#include "testgen/recordingrun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

// What a refusal says of a member that holds another recording's samples now.
const char* const kOtherContent = "has changed since the chain was built: its content is not what it was (another "
                                  "recording put in its place, or its samples written over). Select the files again.";

struct Change {
    const char* name;
    std::function<void(const fs::path&)> apply;  // nullptr: untouched
    const char* says;                            // nullptr: it starts
};

class ChainStartRefusal : public ::testing::Test {
protected:
    FakeDialogs dialogs;
    QTemporaryDir tmp;
    fs::path root{tmp.path().toStdString()};
    fs::path oldCwd = fs::current_path();
    std::vector<testgen::GeneratedRecording> cuts;
    std::unique_ptr<MainWindow> w;

    void SetUp() override { fs::current_path(root); }
    void TearDown() override
    {
        w.reset();
        fs::current_path(oldCwd);
    }

    static testgen::RecordingParams cutParams()
    {
        testgen::RecordingParams p;
        p.format = "elad";
        p.sampleRate = 8000;
        p.fileName = "cut.wav";
        return p;
    }

    // A fresh window with a fresh chain of cuts of one signal installed, the
    // span 0 to 5 marked.
    void installChain(const testgen::RecordingParams& p = cutParams(), const std::vector<double>& seconds = {2.0, 1.5, 2.5})
    {
        w.reset();
        fs::remove_all(root / "run");
        fs::create_directories(root / "run");
        cuts = testgen::writeRecordingRun(p, seconds, root / "run");
        ChainBuilder::Result chain = ChainBuilder::build({cuts[0].path, cuts[1].path, cuts[2].path});
        ASSERT_TRUE(chain.recording);
        ASSERT_EQ(chain.recording->chain->files.size(), seconds.size());
        w = std::make_unique<MainWindow>();
        w->build();
        w->currentRecordingFile = chain.recording;
        w->TextFieldSecStart().setText("0");
        w->TextFieldSecEnd().setText("5");
        w->TextFieldDemodStart().setText("7099");
        w->TextFieldDemodEnd().setText("7101");
        w->PopupMenuMode().setListIndex(4);
    }
};

TEST_F(ChainStartRefusal, AMemberThatLostItsPartStopsEveryStartAndIsNamed)
{
    const Change changes[] = {
        {"untouched", nullptr, nullptr},
        {"deleted", [](const fs::path& p) { fs::remove(p); }, "is missing"},
        {"renamed", [](const fs::path& p) { fs::rename(p, p.string() + ".old"); }, "is missing"},
        {"grown", [](const fs::path& p) { std::ofstream(p, std::ios::app) << std::string(400, 'x'); }, nullptr},
        {"touched",
         [](const fs::path& p) { fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(5)); },
         nullptr},
        // its bytes as built under another status
        {"its mode changed",
         [](const fs::path& p) { fs::permissions(p, fs::perms::group_write, fs::perm_options::add); }, nullptr},
        {"hard-linked", [](const fs::path& p) { fs::create_hard_link(p, p.string() + ".link"); }, nullptr},
        {"copied and the copy renamed over it",
         [](const fs::path& p) {
             fs::copy_file(p, p.string() + ".copy");
             fs::rename(p.string() + ".copy", p);
         },
         nullptr},
        {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 400); },
         "was cut short since the chain was built. Select the files again."},
        // the same size and header, other samples, as a fingerprint of its content tells
        {"replaced by another recording of the same size and layout",
         [this](const fs::path& p) { putOtherSamples(p, cuts[1].dataStart, true); }, kOtherContent},
        {"written over after its first 4 kB", [](const fs::path& p) { putOtherSamples(p, 4096, false); },
         kOtherContent},
        // another recording of the same layout copied over it in place: another file, not one cut or grown
        {"a shorter recording copied over it in place", [](const fs::path& p) { copyOtherRecordingOver(p, 1.0); },
         kOtherContent},
        {"a longer recording copied over it in place", [](const fs::path& p) { copyOtherRecordingOver(p, 3.0); },
         kOtherContent},
    };
    for (const StartPath how : {StartPath::PlayClick, StartPath::LoopRestart, StartPath::Demod, StartPath::Timestamped}) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(startPathName(how)) + ", member " + c.name);
            installChain();
            if (c.apply)
                c.apply(cuts[1].path);
            const qsizetype before = dialogs.messages().size();
            const StartOutcome started = startAs(*w, how);
            const bool sent = started.sent;
            if (!c.says) {
                EXPECT_TRUE(sent);
                EXPECT_TRUE(started.chain);
                EXPECT_EQ(dialogs.messages().size(), before);
                continue;
            }
            EXPECT_FALSE(sent);
            ASSERT_EQ(dialogs.messages().size(), before + 1);
            const QString shown = dialogs.messages().last();
            EXPECT_TRUE(shown.contains(QString::fromStdString(cuts[1].path.string()))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(c.says)) << shown.toStdString();
            EXPECT_FALSE(fs::exists(root / "Demod.wav"));
        }
    }
}

// A chain of three 10 s recordings, its middle member lost: a start is
// refused only where its span's own samples are what the member lost, for
// Play, a loop restart, Demod and Timestamped alike. What they read around
// the span (the filters' reach, and past its end what plays its last
// moments) libsolkat does without, as at a recording's edges.
TEST_F(ChainStartRefusal, OnlyASpanThatReadsWhatTheMemberLostIsRefused)
{
    struct Loss {
        const char* name;
        std::function<void(const testgen::GeneratedRecording&)> apply;
        const char* says;
    } const losses[] = {
        {"cut to 4 s",
         [](const testgen::GeneratedRecording& m) { fs::resize_file(m.path, m.dataStart + 4 * m.bytesPerSecond); },
         "was cut short since the chain was built. Select the files again."},
        {"removed", [](const testgen::GeneratedRecording& m) { fs::remove(m.path); }, "is missing."},
        {"unreadable", [](const testgen::GeneratedRecording& m) { fs::permissions(m.path, fs::perms::none); },
         "cannot be read (Permission denied)."},
    };
    // One mark per loss, in the order above: 'R' refused, '-' started.
    struct Span {
        const char* start;
        const char* end;
        const char* refused;
    } const spans[] = {
        {"1", "5", "---"},    // only before it
        {"5", "10", "---"},   // ending where it begins
        {"8", "12", "-RR"},   // into the part still held
        {"5", "25", "RRR"},   // across it
        {"11", "13", "-RR"},  // only the part still held
        {"11", "14", "-RR"},  // ending where the part held ends
        {"12", "15", "RRR"},  // from the part held on past it
        {"20", "25", "---"},  // beginning where it ends
        {"22", "28", "---"},  // only after it
    };
    for (size_t l = 0; l < std::size(losses); ++l) {
        installChain(cutParams(), {10.0, 10.0, 10.0});
        losses[l].apply(cuts[1]);
        const PermissionsHold hold;  // mode 000 refuses root too
        for (const Span& span : spans) {
            for (const StartPath how :
                 {StartPath::PlayClick, StartPath::LoopRestart, StartPath::Demod, StartPath::Timestamped}) {
                SCOPED_TRACE(std::string(losses[l].name) + ", seconds " + span.start + " to " + span.end + ", " +
                             startPathName(how));
                const bool refused = span.refused[l] == 'R';
                w->TextFieldSecStart().setText(span.start);
                w->TextFieldSecEnd().setText(span.end);
                const qsizetype before = dialogs.messages().size();
                const StartOutcome started = startAs(*w, how);
                if (how == StartPath::PlayClick || how == StartPath::LoopRestart)
                    w->BevelButtonPlay().setValue(false);
                EXPECT_EQ(started.sent, !refused);
                if (!refused) {
                    EXPECT_EQ(started.endSecond, std::stoll(span.end));
                    EXPECT_EQ(dialogs.messages().size(), before) << dialogs.messages().join("\n").toStdString();
                    continue;
                }
                ASSERT_EQ(dialogs.messages().size(), before + 1);
                EXPECT_EQ(dialogs.messages().last(), "The chain cannot be started: its file \"" +
                                                         QString::fromStdString(cuts[1].path.string()) + "\" " +
                                                         losses[l].says);
            }
        }
    }
}

// A member replaced under its name by a recording whose header says
// otherwise is read with the chain's old header no more: refused, naming the
// member and what changed. One that grew as its recorder went on, or was
// only touched, starts.
TEST_F(ChainStartRefusal, AMemberReplacedUnderItsNameIsRefused)
{
    // The chain's recordings: SDR Console, 48 kS/s, 32-bit integers, 7.1 MHz.
    testgen::RecordingParams built;
    built.format = "sdrconsole";
    built.sampleRate = 48000;
    built.sample.bits = 32;
    built.centerFreqHz = 7100000;
    built.fileName = "cut.wav";
    struct Replacement {
        const char* name;
        std::function<void(testgen::RecordingParams&)> make;  // nullptr: the member is only touched
        const char* says;                                     // nullptr: it starts
    } const replacements[] = {
        {"a 96 kS/s recording", [](testgen::RecordingParams& p) { p.sampleRate = 96000; },
         "its sample rate is now 96000 Hz, not 48000 Hz"},
        {"24-bit words", [](testgen::RecordingParams& p) { p.sample.bits = 24; },
         "its word size is now 24 bits, not 32 bits"},
        {"floating point samples", [](testgen::RecordingParams& p) { p.sample.isFloat = true; },
         "its samples are now floating point, not integer"},
        {"an ELAD recording: its samples begin elsewhere", [](testgen::RecordingParams& p) { p.format = "elad"; },
         "its samples now begin at byte 252, not "},
        {"another centre", [](testgen::RecordingParams& p) { p.centerFreqHz = 7200000; },
         "its centre frequency is now 7200000 Hz, not 7100000 Hz"},
        {"a Perseus recording",
         [](testgen::RecordingParams& p) {
             p.format = "perseus";
             p.sampleRate = 125000;
             p.sample.bits = 16;
         },
         "its sample rate is now 125000 Hz, not 48000 Hz"},
        {"the same recording grown, its sizes rewritten", [](testgen::RecordingParams& p) { p.seconds += 1.0; }, nullptr},
        {"touched", nullptr, nullptr},
    };
    for (const StartPath how : {StartPath::PlayClick, StartPath::LoopRestart, StartPath::Demod, StartPath::Timestamped}) {
        for (const Replacement& c : replacements) {
            SCOPED_TRACE(std::string(startPathName(how)) + ", member replaced by " + c.name);
            installChain(built);
            const testgen::GeneratedRecording& member = cuts[1];
            if (!c.make) {
                fs::last_write_time(member.path, fs::last_write_time(member.path) + std::chrono::seconds(5));
            } else {
                // Written beside, then renamed over the member, as a file manager does; a
                // recording that grows keeps its samples where they were.
                testgen::RecordingParams p = built;
                p.seconds = 1.5;
                p.firstFrame = static_cast<uint64_t>(2.0 * built.sampleRate);
                p.startUnix = built.startUnix + 2;
                p.fileName = member.path.filename().string();
                c.make(p);
                fs::create_directories(root / "new");
                fs::rename(testgen::writeRecording(p, root / "new").path, member.path);
            }
            const qsizetype before = dialogs.messages().size();
            const StartOutcome started = startAs(*w, how);
            if (!c.says) {
                EXPECT_TRUE(started.sent);
                EXPECT_TRUE(started.chain);
                EXPECT_EQ(dialogs.messages().size(), before) << dialogs.messages().join("\n").toStdString();
                continue;
            }
            EXPECT_FALSE(started.sent);
            ASSERT_EQ(dialogs.messages().size(), before + 1) << "one message, once";
            const QString text = dialogs.messages().last();
            EXPECT_TRUE(text.startsWith("The chain cannot be started: its file \"" +
                                        QString::fromStdString(member.path.string()) +
                                        "\" has changed since the chain was built: " + c.says))
                << text.toStdString();
            EXPECT_TRUE(text.endsWith(". Select the files again.")) << text.toStdString();
            EXPECT_FALSE(fs::exists(root / "Demod.wav"));
        }
    }
}

// A chain plays; its middle member is then replaced in place by another
// recording, and the run ends at it with a read failure. The message is
// told from the chain the run reads: the member has changed since the chain
// was built, whether the window still shows that chain, another recording
// was loaded meanwhile, or the chain was deleted from the recording shown.
TEST_F(ChainStartRefusal, ARunsReadFailureIsToldFromTheChainItReads)
{
    struct Meanwhile {
        const char* name;
        std::function<void()> apply;
    } const cases[] = {
        {"nothing done", [] {}},
        {"another recording loaded",
         [this] {
             testgen::RecordingParams p = cutParams();
             p.fileName = "loaded.wav";
             const fs::path loaded = testgen::writeRecording(p, root / "loaded").path;
             w->ShowFile(FolderItem(loaded), 0);
             ASSERT_TRUE(finishMainWindowLoad(*w)) << "the waterfall load never completed";
             ASSERT_EQ(w->currentRecordingFile->file, loaded);
         }},
        {"the chain deleted from the recording shown", [this] { w->currentRecordingFile->chain = nullptr; }},
    };
    for (const Meanwhile& c : cases) {
        SCOPED_TRACE(c.name);
        installChain();
        PlaybackCallRecorder play;
        play.devices = {{"Speakers", 0, 2}};
        w->BevelButtonPlay().setValue(true);
        w->BevelButtonPlay_Action();
        ASSERT_EQ(play.starts.size(), 1u);
        ASSERT_TRUE(play.starts[0].chain);
        copyOtherRecordingOver(cuts[1].path, 3.0);
        c.apply();
        play.readFailure = cuts[1].path.string();
        play.playbackOk = 0;
        const qsizetype before = dialogs.messages().size();
        w->CheckIfDonePlaying();
        ASSERT_EQ(dialogs.messages().size(), before + 1);
        EXPECT_EQ(dialogs.messages().last(),
                  "Playback stopped: the file \"" + QString::fromStdString(cuts[1].path.string()) + "\" " + kOtherContent);
        EXPECT_FALSE(w->BevelButtonPlay().value());
    }
}

}  // namespace
