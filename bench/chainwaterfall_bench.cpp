// The main window's waterfall load of a chain against one equivalent whole
// recording: an hour at 48 kHz as 60 one-minute members, or as one file,
// fed one row per second through the program's feeder into libsolkat's
// waterfall, timed until the worker reports the run complete. Warm cache;
// the sample data is sparse (zeros), so the figure is the feeder's and the
// transforms' cost, not the disk's. Target: the chain within 1.2 times the
// whole recording's time.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "chain/chainbuilder.h"
#include "chain/filechainclass.h"
#include "dsp/solkatcalls.h"
#include "mainwindow/processrecordingfilewaterfallthread.h"
#include "offscreenbenchmain.h"
#include "recording/recordingfileclass.h"
#include "testgen/formatwriter.h"

namespace {

constexpr uint32_t kRate = 48000;
constexpr int kMembers = 60;
constexpr int kMemberSeconds = 60;
constexpr int kWidth = 2048;
constexpr int kFftSize = 8192;  // the main window's default FFT length

testgen::RecordingParams hourParams(const std::string& name, int64_t start, uint64_t seconds)
{
    testgen::RecordingParams p;
    p.format = "elad";
    p.sampleRate = kRate;
    p.seconds = 0.01;
    p.startUnix = start;
    p.fileName = name;
    p.sparseDataBytes = uint64_t{kRate} * 4 * seconds;
    return p;
}

struct Recordings {
    QTemporaryDir tmp;
    std::shared_ptr<RecordingFileClass> chain;
    std::shared_ptr<RecordingFileClass> whole;

    Recordings()
    {
        const std::filesystem::path root(tmp.path().toStdString());
        std::vector<std::filesystem::path> members;
        for (int i = 0; i < kMembers; ++i)
            members.push_back(testgen::writeRecording(hourParams("night" + std::to_string(i) + ".wav",
                                                                 1700000000 + int64_t{kMemberSeconds} * i, kMemberSeconds),
                                                      root)
                                  .path);
        chain = ChainBuilder::build(members).recording;
        whole = std::make_shared<RecordingFileClass>();
        whole->silent = true;
        whole->OpenFile(
            testgen::writeRecording(hourParams("whole.wav", 1700000000, uint64_t{kMembers} * kMemberSeconds), root)
                .path);
    }
};

Recordings& recordings()
{
    static Recordings r;
    return r;
}

// One load as the main window makes it: a fresh picture, the FFT set up, the
// feeder run to its end, then the worker's completion report awaited (polled
// as the window's timer does, if faster).
void load(const std::shared_ptr<RecordingFileClass>& recording, std::vector<uint32_t>& bitmap)
{
    const auto rows = static_cast<int64_t>(recording->numberSeconds);
    dsp::SetWaterfallBitmap(bitmap.data(), kWidth * 4, 4, kWidth, rows, recording->Bandwidth, -130, 20);
    dsp::set_up_display_fft(kFftSize, static_cast<int32_t>(recording->samples_per_sec));
    dsp::SetSampleEncoding(0);
    ProcessRecordingFileWaterfallThread feeder(recording, kFftSize);
    feeder.run();
    while (dsp::GetFftBackgroundTaskDone() <= 0)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void BM_WaterfallLoad(benchmark::State& state, bool chained)
{
    Recordings& r = recordings();
    const std::shared_ptr<RecordingFileClass>& recording = chained ? r.chain : r.whole;
    if (!recording || recording->numberSeconds != uint64_t{kMembers} * kMemberSeconds ||
        (chained && recording->chain->files.size() != size_t{kMembers})) {
        state.SkipWithError("the test recordings were not made as planned");
        return;
    }
    std::vector<uint32_t> bitmap(size_t{kWidth} * recording->numberSeconds);
    load(recording, bitmap);  // plans the FFT and warms the cache: not timed
    for (auto _ : state)
        load(recording, bitmap);
    dsp::SetWaterfallBitmap(nullptr, 0, 0, 0, 0, 0, 0, 0);
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(recording->numberSeconds),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(BM_WaterfallLoad, whole_hour, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WaterfallLoad, chain_of_60_minutes, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
