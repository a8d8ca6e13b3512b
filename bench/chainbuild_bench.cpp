// Building a chain of 600 one-minute recordings (a night split by the
// recorder), chosen in shuffled order, warm cache: every file opened once,
// ordered, checked and described in the block, then handed to libsolkat,
// which opens it again to fingerprint 36 kB of it. Target: at most 1 s.
// And a chain of 990 (the most a chain holds) one-second recordings whose
// samples are all on the disk, built with its members in the page cache and
// out of it (each member's pages dropped before every build, outside the
// timed part): a fingerprint reads nine places spread through each member.
// Target for both: at most 1.5 times the build before libsolkat took the
// fingerprints.
// And the check a start of the whole night makes (Play, Demod, a loop
// restart) with no member changed since the last start: on the GUI thread.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <random>

#include "chain/chainbuilder.h"
#include "chain/chainstartcheck.h"
#include "chain/filechainclass.h"
#include "pagecache.h"
#include "platform/sys/systemlog.h"
#include "recording/recordingfileclass.h"
#include "recording/startcheckmemo.h"
#include "testgen/formatwriter.h"

namespace {

constexpr int kRecordings = 600;
constexpr int kMostMembers = 990;

// `count` Perseus recordings `params` describes, each starting `apart`
// seconds after the one before, in shuffled order (as chosen in a file
// dialog).
std::vector<std::filesystem::path> writeMembers(const std::filesystem::path& root, int count,
                                                testgen::RecordingParams params, int64_t apart)
{
    std::vector<std::filesystem::path> paths;
    for (int i = 0; i < count; ++i) {
        params.format = "perseus";
        params.startUnix = 1700000000 + apart * i;
        params.fileName = "member" + std::to_string(i) + ".wav";
        paths.push_back(testgen::writeRecording(params, root).path);
    }
    std::shuffle(paths.begin(), paths.end(), std::mt19937(7));
    return paths;
}

std::vector<std::filesystem::path> writeNight(const std::filesystem::path& root)
{
    testgen::RecordingParams params;
    params.seconds = 0.01;
    params.sampleRate = 250000;
    params.sparseDataBytes = 250000ull * 4 * 60;  // a minute declared, sparse on disk
    return writeMembers(root, kRecordings, params, 60);
}

// kMostMembers recordings of one second each, 500 kB of samples written
// whole, so every place a fingerprint reads is on the disk. Shared by the
// cases that build it (written once, removed at exit).
const std::vector<std::filesystem::path>& fullestChain()
{
    static const QTemporaryDir dir;
    static const std::vector<std::filesystem::path> paths = [] {
        testgen::RecordingParams params;
        params.seconds = 1.0;
        params.sampleRate = 125000;
        return writeMembers(dir.path().toStdString(), kMostMembers, params, 1);
    }();
    return paths;
}

// Builds `paths` at each iteration; with `outOfPageCache` every member's
// pages are dropped before it, outside the timed part.
void buildChain(benchmark::State& state, const std::vector<std::filesystem::path>& paths, bool outOfPageCache)
{
    size_t members = ChainBuilder::build(paths).recording->chain->files.size();  // warms the cache
    for (auto _ : state) {
        if (outOfPageCache) {
            state.PauseTiming();
            for (const auto& p : paths)
                dropPages(p);
            state.ResumeTiming();
        }
        const ChainBuilder::Result r = ChainBuilder::build(paths);
        members = r.recording->chain->files.size();
        benchmark::DoNotOptimize(members);
    }
    state.counters["members"] = static_cast<double>(members);
}

void BM_BuildChainOf600Recordings(benchmark::State& state)
{
    QTemporaryDir tmp;
    buildChain(state, writeNight(std::filesystem::path(tmp.path().toStdString())), false);
}
BENCHMARK(BM_BuildChainOf600Recordings)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildChainOf990Recordings(benchmark::State& state)
{
    buildChain(state, fullestChain(), false);
}
BENCHMARK(BM_BuildChainOf990Recordings)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildChainOf990Recordings_OutOfPageCache(benchmark::State& state)
{
    buildChain(state, fullestChain(), true);
}
BENCHMARK(BM_BuildChainOf990Recordings_OutOfPageCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// `forgetLastRead`: every member's header is read again at each start, as
// if each file had changed since the last one.
void startCheckOfWholeNight(benchmark::State& state, bool forgetLastRead)
{
    QTemporaryDir tmp;
    const auto paths = writeNight(std::filesystem::path(tmp.path().toStdString()));
    // Whatever a check writes to the log is counted, not sent to the system's.
    size_t logged = 0;
    systemlog::setSink([&](const std::string&) { ++logged; });
    const std::shared_ptr<RecordingFileClass> chain = ChainBuilder::build(paths).recording;
    const auto seconds = static_cast<int64_t>(chain->numberSeconds);
    if (!chainStartProblem(*chain, 0, seconds).isEmpty())  // the first start, which reads every header
        state.SkipWithError("the chain was refused");
    logged = 0;
    for (auto _ : state) {
        if (forgetLastRead)
            for (const auto& member : chain->chain->files)
                member->startCheckMemo.reset();
        const QString problem = chainStartProblem(*chain, 0, seconds);
        benchmark::DoNotOptimize(problem);
    }
    systemlog::setSink(nullptr);
    state.counters["members"] = static_cast<double>(chain->chain->files.size());
    state.counters["logLinesPerStart"] = static_cast<double>(logged) / static_cast<double>(state.iterations());
}

void BM_StartCheckOfWholeChainOf600Recordings(benchmark::State& state)
{
    startCheckOfWholeNight(state, false);
}
BENCHMARK(BM_StartCheckOfWholeChainOf600Recordings)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartCheckOfWholeChainOf600Recordings_EveryHeaderRead(benchmark::State& state)
{
    startCheckOfWholeNight(state, true);
}
BENCHMARK(BM_StartCheckOfWholeChainOf600Recordings_EveryHeaderRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
