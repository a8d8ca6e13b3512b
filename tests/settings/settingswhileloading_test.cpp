// Closing the Settings window while the main window loads a waterfall: the
// load goes on with the data start it began with, and the next recording
// opened is read with the stored values.
#include "settingsfixture.h"

#include "dsp/waterfallowner.h"
#include "mainwindow/folderitem.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/processrecordingfilewaterfallthread.h"
#include "recording/recordingfileclass.h"
#include "support/waterfallcallrecorder.h"
#include "testgen/formatwriter.h"

#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

class SettingsWhileLoading : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        dsp::WaterfallOwner::instance().resetForTesting();
        w = std::make_unique<MainWindow>();
        w->build();
    }
    void TearDown() override
    {
        w.reset();
        dsp::WaterfallOwner::instance().resetForTesting();
        SettingsTest::TearDown();
    }
    // Lets the feeder run to its end, then hands the load over as the tick does.
    // The deadline only keeps a feeder that never ends from hanging the suite.
    void finishLoad()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (w->recordingProcessWaterfallThread && !w->recordingProcessWaterfallThread->done.load() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        lib.completions.push_back(1);
        w->Timer1_Action();
        ASSERT_FALSE(w->recordingProcessWaterfallThread) << "the load was not handed over";
    }
    static std::vector<uint8_t> bytesAt(const std::filesystem::path& path, uint64_t offset, size_t n)
    {
        std::ifstream in(path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(offset));
        std::vector<uint8_t> b(n);
        in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(n));
        b.resize(static_cast<size_t>(in.gcount()));
        return b;
    }

    WaterfallCallRecorder lib;
    std::unique_ptr<MainWindow> w;
};

TEST_F(SettingsWhileLoading, TheLoadKeepsItsDataStartAndTheNextOpenUsesTheNewOne)
{
    QTemporaryDir folder;
    testgen::RecordingParams p;
    p.format = "perseus";
    p.seconds = 3;
    p.signal.noiseRms = 0.1;
    const testgen::GeneratedRecording rec = testgen::writeRecording(p, folder.path().toStdString());

    // The library reports a full queue until the window has closed: the
    // feeder waits before its first block.
    lib.queuedBlocks.assign(3000, 1000000);
    w->ShowFile(makeFolderItem(rec.path), 0);
    ASSERT_TRUE(w->recordingProcessWaterfallThread);
    const std::shared_ptr<RecordingFileClass> loading = w->currentRecordingFile;
    ASSERT_EQ(loading->dataStartPositon, rec.dataStart);

    WindowPreferences* s = openSettings();
    ASSERT_NE(s, nullptr);
    s->TextField1(kOffsetPerseus).setText("512");
    closeByUser(s);
    ASSERT_EQ(recordingSettings().dataOffset(kOffsetPerseus), 512);
    EXPECT_FALSE(w->recordingProcessWaterfallThread->done.load()) << "the load ended before the close";
    {
        const std::lock_guard<std::mutex> lock(lib.mutex);
        EXPECT_TRUE(lib.blocks.empty());
        lib.queuedBlocks.clear();
    }
    finishLoad();

    EXPECT_EQ(loading->dataStartPositon, rec.dataStart);
    ASSERT_EQ(lib.blocks.size(), 3u);
    const size_t blockBytes = lib.blocks[0].bytes.size();
    ASSERT_GT(blockBytes, 0u);
    for (size_t i = 0; i < lib.blocks.size(); ++i)
        EXPECT_EQ(lib.blocks[i].bytes, bytesAt(rec.path, rec.dataStart + i * rec.bytesPerSecond, blockBytes))
            << "block " << i;

    // The same recording chosen again: read with the stored offset.
    lib.blocks.clear();
    w->ShowFile(makeFolderItem(rec.path), 1);
    ASSERT_TRUE(w->recordingProcessWaterfallThread);
    EXPECT_EQ(w->currentRecordingFile->dataStartPositon, rec.dataStart + 512);
    finishLoad();
    ASSERT_FALSE(lib.blocks.empty());
    EXPECT_EQ(lib.blocks[0].bytes, bytesAt(rec.path, rec.dataStart + 512, lib.blocks[0].bytes.size()));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("; ").toStdString();
}

}  // namespace
