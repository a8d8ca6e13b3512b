// A start reads a recording's header again only when its file is no longer
// the one the last start read: an unchanged file costs one status call,
// while another file renamed over it, a new size, a touch or a chmod (its
// status-change time alone) make the next start read it again. The verdict
// stands as before, for a loaded recording and for a chain's member alike:
// what was refused stays refused, what started starts.
#include "chain/chainbuilder.h"
#include "chain/chainstartcheck.h"
#include "chain/filechainclass.h"
#include "mainwindow/recordingstartcheck.h"
#include "platform/io/fileidentity.h"
#include "recording/recordingfileclass.h"
#include "recording/startcheckmemo.h"
#include "testgen/formatwriter.h"
#include "testgen/recordingrun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

testgen::RecordingParams eladAt(uint32_t rate)
{
    testgen::RecordingParams p;
    p.format = "elad";
    p.sampleRate = rate;
    p.fileName = "cut.wav";
    return p;
}

// A file written beside `file`, then renamed over it, as a file manager does.
void renameOver(const fs::path& file, const std::function<void(const fs::path&)>& write)
{
    const fs::path beside = file.parent_path() / "beside";
    fs::create_directories(beside);
    write(beside / file.filename());
    fs::rename(beside / file.filename(), file);
}

struct Change {
    const char* name;
    std::function<void(const fs::path&)> apply;  // nullptr: untouched
    const char* says;                            // nullptr: it starts; else part of the refusal
};

const Change kChanges[] = {
    {"untouched", nullptr, nullptr},
    {"the same recording renamed over it",
     [](const fs::path& f) { renameOver(f, [&](const fs::path& to) { fs::copy_file(f, to); }); }, nullptr},
    {"a 16 kS/s recording renamed over it",
     [](const fs::path& f) {
         renameOver(f, [](const fs::path& to) {
             testgen::RecordingParams p = eladAt(16000);
             p.seconds = 2;
             p.fileName = to.filename().string();
             testgen::writeRecording(p, to.parent_path());
         });
     },
     "its sample rate is now 16000 Hz, not 8000 Hz"},
    {"grown", [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << std::string(4000, '\0'); },
     nullptr},
    {"touched", [](const fs::path& f) { fs::last_write_time(f, fs::last_write_time(f) + std::chrono::seconds(5)); },
     nullptr},
    {"its mode changed: only its status-change time moves",
     [](const fs::path& f) { fs::permissions(f, fs::perms::group_write, fs::perm_options::add); }, nullptr},
    {"cut inside its header", [](const fs::path& f) { fs::resize_file(f, 100); }, "was cut short"},
    {"20,000 bytes of anything written in its place",
     [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string(20000, 'x'); },
     "it is no longer a recording that can be read (its format is not recognised)"},
};

class StartCheckMemoTest : public ::testing::TestWithParam<bool> {
protected:
    QTemporaryDir tmp;
    fs::path root{tmp.path().toStdString()};
    std::vector<testgen::GeneratedRecording> cuts;
    std::shared_ptr<RecordingFileClass> chain;
    std::unique_ptr<RecordingFileClass> single;

    bool ofChain() const { return GetParam(); }

    // Two 2 s recordings written anew: the first loaded as the list loads
    // it, and both built into a chain.
    void writeAndLoad()
    {
        std::error_code ec;
        fs::remove_all(root / "run", ec);
        fs::create_directories(root / "run");
        cuts = testgen::writeRecordingRun(eladAt(8000), {2.0, 2.0}, root / "run");
        single = std::make_unique<RecordingFileClass>();
        single->OpenFile(cuts[0].path);
        ASSERT_EQ(single->numberSeconds, 2u);
        chain = ChainBuilder::build({cuts[0].path, cuts[1].path}).recording;
        ASSERT_TRUE(chain);
        ASSERT_EQ(chain->chain->files.size(), 2u);
    }

    // The start of the whole recording, or of the whole chain.
    QString start() const
    {
        return ofChain() ? chainStartProblem(*chain, 0, 4) : recordingStartProblem(*single, 0, 2);
    }

    // Times the first recording's header was read again by a start.
    uint64_t headerReads() const
    {
        const std::shared_ptr<StartCheckMemo>& memo =
            ofChain() ? chain->chain->files[0]->startCheckMemo : single->startCheckMemo;
        return memo ? memo->headerReads : 0;
    }
};

TEST_P(StartCheckMemoTest, TheHeaderIsReadAgainOnlyWhenItsFileChanged)
{
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.name);
        writeAndLoad();
        EXPECT_EQ(start(), QString());
        ASSERT_EQ(headerReads(), 1u) << "the first start reads the header";
        EXPECT_EQ(start(), QString());
        EXPECT_EQ(headerReads(), 1u) << "an unchanged file is not opened";

        // Past the file system's timestamp tick, so a change shows in the times it sets.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const std::optional<FileIdentity> before = fileIdentity(cuts[0].path);
        if (c.apply)
            c.apply(cuts[0].path);
        ASSERT_EQ(fileIdentity(cuts[0].path) != before, c.apply != nullptr) << "the change is one the file shows";

        const QString verdict = start();
        const uint64_t readsNow = c.apply ? 2u : 1u;
        EXPECT_EQ(headerReads(), readsNow);
        if (c.says)
            EXPECT_TRUE(verdict.contains(c.says)) << verdict.toStdString();
        else
            EXPECT_EQ(verdict, QString());
        EXPECT_EQ(start(), verdict) << "the verdict stands";
        EXPECT_EQ(headerReads(), readsNow) << "the file as last read is not opened again";
    }
}

INSTANTIATE_TEST_SUITE_P(Owners, StartCheckMemoTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ChainMember" : "LoadedRecording";
                         });

}  // namespace
