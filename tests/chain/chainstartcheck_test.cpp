// The checks of a chain's members: before its waterfall is shown, every
// member still there, readable and of the length the chain was built with;
// before a start, every member still there, readable and holding the
// samples it was built with.
#include "chain/chainbuilder.h"
#include "chain/chainstartcheck.h"
#include "chain/filechainclass.h"
#include "recording/recordingfileclass.h"
#include "testgen/recordingrun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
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
};

TEST_F(ChainStartCheck, AnUntouchedChainMayStart)
{
    EXPECT_EQ(chainChangeProblem(*chain, "shown"), QString());
}

TEST_F(ChainStartCheck, AChangedOrMissingMemberIsNamed)
{
    struct Case {
        const char* name;
        void (*change)(const fs::path&);
        const char* says;
    } const cases[] = {
        {"deleted", [](const fs::path& p) { fs::remove(p); }, "is missing"},
        {"renamed", [](const fs::path& p) { fs::rename(p, p.string() + ".old"); }, "is missing"},
        {"grown", [](const fs::path& p) { std::ofstream(p, std::ios::app) << "more"; }, "has changed"},
        {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 4); }, "has changed"},
        {"replaced by a folder", [](const fs::path& p) { fs::remove(p); fs::create_directory(p); }, "is missing"},
        {"replaced by a named pipe", [](const fs::path& p) { fs::remove(p); ::mkfifo(p.c_str(), 0600); }, "is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuildAndChangeMiddle(c.change);
        const QString why = chainChangeProblem(*chain, "shown");
        EXPECT_TRUE(why.contains(QString::fromStdString(cuts[1].path.string()))) << why.toStdString();
        EXPECT_TRUE(why.contains(c.says)) << why.toStdString();
    }
}

// Before a start: a member that grew or was touched is read as built and
// may start; one that lost whole samples, is gone or cannot be opened may not.
TEST_F(ChainStartCheck, AStartNeedsEveryMembersSamplesAsBuilt)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        const char* says;  // nullptr: may start
    } const cases[] = {
        {"untouched", [](const fs::path&) {}, nullptr},
        {"grown", [](const fs::path& p) { std::ofstream(p, std::ios::app) << std::string(4000, 'x'); }, nullptr},
        {"touched", [](const fs::path& p) { fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(5)); },
         nullptr},
        {"cut by one sample", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 4); },
         "was cut short since the chain was built. Select the files again."},
        {"removed", [](const fs::path& p) { fs::remove(p); }, "is missing."},
        {"replaced by a named pipe", [](const fs::path& p) { fs::remove(p); ::mkfifo(p.c_str(), 0600); },
         "is missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuildAndChangeMiddle(c.change);
        const QString why = chainStartProblem(*chain);
        if (!c.says) {
            EXPECT_EQ(why, QString());
            continue;
        }
        EXPECT_EQ(why, "The chain cannot be started: its file \"" + QString::fromStdString(cuts[1].path.string()) +
                           "\" " + c.says);
    }
}

TEST_F(ChainStartCheck, RecordingsWithoutMembersHaveNothingToCheck)
{
    RecordingFileClass single;
    EXPECT_EQ(chainChangeProblem(single, "shown"), QString());
    EXPECT_EQ(chainStartProblem(single), QString());
    single.chain = std::make_shared<FileChainClass>();
    EXPECT_EQ(chainChangeProblem(single, "shown"), QString());
    EXPECT_EQ(chainStartProblem(single), QString());
}

}  // namespace
