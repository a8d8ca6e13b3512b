// Listing a recording folder of 1,000 generated recordings into the list box,
// every top-level row's header read ("File Start Time In List" on), warm
// cache. Target: at most 0.5 s per listing.
#include <benchmark/benchmark.h>

#include "offscreenbenchmain.h"

#include <QApplication>
#include <QTemporaryDir>

#include "mainwindow/mainwindowdata.h"
#include "mainwindow/recordingfolderlist.h"
#include "platform/gui/xlistbox.h"
#include "testgen/formatwriter.h"

namespace {

constexpr int kRecordings = 1000;

const char* const kFormats[] = {"perseus", "sdrconsole", "rfspace", "elad", "linrad"};

void writeFolder(const std::filesystem::path& root)
{
    for (int i = 0; i < kRecordings; ++i) {
        testgen::RecordingParams params;
        params.format = kFormats[i % std::size(kFormats)];
        params.seconds = 0.01;
        params.sampleRate = 250000;
        params.startUnix = 1700000000 + i;
        params.fileName = "rec" + std::to_string(i) + "_" + params.format + ".wav";
        params.sparseDataBytes = 250000ull * 4 * 60;  // a minute declared, sparse on disk
        try {
            testgen::writeRecording(params, root);
        } catch (const std::exception&) {
            params.format = "perseus";  // a format that cannot hold these parameters
            testgen::writeRecording(params, root);
        }
    }
}

void BM_ListThousandRecordings(benchmark::State& state)
{
    QTemporaryDir tmp;
    const std::filesystem::path root(tmp.path().toStdString());
    writeFolder(root);

    XListBox box;
    MainWindowData data;
    data.baseDirectory = makeFolderItem(root);
    RecordingFolderList list(box, data, nullptr, [] { return true; });
    list.PopulateListBox();  // warms the cache
    for (auto _ : state) {
        list.PopulateListBox();
        benchmark::DoNotOptimize(box.listCount());
    }
    state.counters["rows"] = static_cast<double>(box.listCount());
}
BENCHMARK(BM_ListThousandRecordings)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
