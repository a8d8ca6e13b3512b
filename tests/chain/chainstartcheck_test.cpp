// The check before a chain starts playing or demodulating: every member
// still there, readable and of the length the chain was built with.
#include "chain/chainbuilder.h"
#include "chain/chainstartcheck.h"
#include "chain/filechainclass.h"
#include "recording/recordingfileclass.h"
#include "testgen/recordingrun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
};

TEST_F(ChainStartCheck, AnUntouchedChainMayStart)
{
    EXPECT_EQ(chainStartProblem(*chain), QString());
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
        // What the last case left in the member's place goes first.
        std::error_code ec;
        fs::remove_all(cuts[1].path, ec);
        SetUp();
        c.change(cuts[1].path);
        const QString why = chainStartProblem(*chain);
        EXPECT_TRUE(why.contains(QString::fromStdString(cuts[1].path.string()))) << why.toStdString();
        EXPECT_TRUE(why.contains(c.says)) << why.toStdString();
    }
}

TEST_F(ChainStartCheck, RecordingsWithoutMembersHaveNothingToCheck)
{
    RecordingFileClass single;
    EXPECT_EQ(chainStartProblem(single), QString());
    single.chain = std::make_shared<FileChainClass>();
    EXPECT_EQ(chainStartProblem(single), QString());
}

}  // namespace
