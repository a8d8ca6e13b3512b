// Batch demodulation throughput: three 2 MS/s 16-bit Perseus recordings of
// 10 s × two entries (USB and AM), "Start All" in the offscreen Demodulate
// Multiple Files window with libsolkat's real file output, in recording
// seconds demodulated per second.
//   - batchBackToBack: the window's job path with its ticks fired as soon as
//     each job has ended (Timer1's poll finishes the job, Timer3's state
//     machine starts the next): the program's own cost per job. Wall time,
//     and CPU time of the process less this thread's waiting.
//   - batchWithWindowTimers: the window's own timers in the event loop, as a
//     user's run goes (2 s state machine, 200 ms poll): the pacing included.
//   - setupLoad100k: "Load Demod Multiple Files Setup" of a setup file of
//     100,000 entries into the entry list, in entries per second.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "batch/windowdemodfiles.h"
#include "dsp/fileoutputstatus.h"
#include "mainwindow/mainwindow.h"
#include "offscreenbenchmain.h"
#include "platform/gui/xlistbox.h"
#include "platform/gui/xtimer.h"
#include "platform/services/dialogs.h"
#include "testgen/formatwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kRate = 2000000;
constexpr double kSeconds = 10.0;
constexpr int kRecordings = 3;
constexpr int kEntries = 2;
constexpr double kRecordingSecondsPerRun = kSeconds * kRecordings * kEntries;

// Every message the run would show is printed instead (a clean run has none).
class PrintedDialogs : public Dialogs {
public:
    Button alert(const Alert& a) override
    {
        std::fprintf(stderr, "alert: %s\n", qPrintable(a.message));
        return Button::Action;
    }
    std::optional<QString> chooseFolder() override { return std::nullopt; }
    QStringList openFiles(const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFile(const QString&) override { return fileToOpen; }
    std::optional<QString> fileToOpen;

protected:
    void showMessage(const QString& text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
};

// This run's own folder in the temporary folder, removed at exit with all
// in it (a folder of a fixed name would be shared by runs at the same time).
fs::path benchDir()
{
    static const QTemporaryDir dir;
    return fs::path(dir.path().toStdString());
}

double cpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// The program around the window: the application object, its main window
// with the recording and demod folders, and the batch window with two
// entries and every recording selected. Made once; the recordings are
// removed at exit.
struct Setup {
    PrintedDialogs dialogs;
    App* app = nullptr;
    MainWindow* main = nullptr;
    WindowDemodFiles* win = nullptr;

    Setup()
    {
        const fs::path recordings = benchDir() / "recordings";
        fs::create_directories(recordings);
        fs::create_directories(benchDir() / "out");
        for (int i = 0; i < kRecordings; ++i) {
            testgen::RecordingParams p;
            p.format = "perseus";
            p.sampleRate = kRate;
            p.centerFreqHz = 7100000;
            p.startUnix = 1700000000 + 3600 * i;
            p.seconds = kSeconds;
            p.signal.offsetHz = 11000;
            p.signal.modulation = testgen::Modulation::AM;
            p.signal.noiseRms = 0.01;
            testgen::writeRecording(p, recordings);
        }
        // The windows reach their dialogs through Dialogs::current(): these,
        // never a real box that would wait for a click.
        Dialogs::install(&dialogs);
        App::Services s;
        s.dialogs = &dialogs;
        // The application object and the windows are never destroyed: Qt's
        // application goes first at exit.
        app = new App(s);
        app->startUp();
        main = new MainWindow;
        main->build();
        app->w = main;
        main->baseDirectory = recordings;
        main->demodDirectory = benchDir() / "out";
        win = new WindowDemodFiles;
        win->build();
        win->Listbox2().addRow(QStringList{"7110", "7113", "USB", "0"});
        win->Listbox2().addRow(QStringList{"7108", "7114", "AM", "0"});
    }
    // Every recording selected and the outputs of an earlier run gone; the
    // tree is read again after a run, which clears its selection.
    void prepareRun()
    {
        for (const auto& f : fs::directory_iterator(benchDir() / "out"))
            fs::remove(f.path());
        XListBox& tree = win->ListboxFileList();
        for (int64_t r = 0; r < tree.listCount(); ++r)
            tree.setSelected(r, true);
    }
    // Whether the run wrote every job's WAV.
    bool allWritten() const
    {
        int n = 0;
        for (const auto& f : fs::directory_iterator(benchDir() / "out"))
            n += f.path().extension() == ".wav" ? 1 : 0;
        return n == kRecordings * kEntries;
    }
    bool running() const { return win->demodState != 0 || win->jobRunning(); }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void batchBackToBack(benchmark::State& state)
{
    Setup& s = setup();
    double wall = 0.0, cpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        s.prepareRun();
        state.ResumeTiming();
        const double c0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const auto t0 = std::chrono::steady_clock::now();
        s.win->PushButton2_Action();
        double waiting = 0.0;
        while (s.running()) {
            s.win->Timer3().fire();
            const double p0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            while (s.win->jobRunning() && !dsp::readFileOutputStatus().ended())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            waiting += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - p0;
            s.win->Timer1().fire();
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!s.allWritten())
            state.SkipWithError("the run did not write every job's WAV");
        state.SetIterationTime(took);
        wall += took;
        cpu += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - c0 - waiting;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rec_s_per_s"] = kRecordingSecondsPerRun * n / wall;
    state.counters["rec_s_per_cpu_s"] = kRecordingSecondsPerRun * n / cpu;
    state.counters["jobs"] = kRecordings * kEntries;
}

void batchWithWindowTimers(benchmark::State& state)
{
    Setup& s = setup();
    double wall = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        s.prepareRun();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        s.win->PushButton2_Action();
        QElapsedTimer limit;
        limit.start();
        while (s.running() && limit.elapsed() < 600000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!s.allWritten())
            state.SkipWithError("the run did not write every job's WAV");
        state.SetIterationTime(took);
        wall += took;
    }
    state.counters["rec_s_per_s"] = kRecordingSecondsPerRun * static_cast<double>(state.iterations()) / wall;
    state.counters["jobs"] = kRecordings * kEntries;
}

void setupLoad100k(benchmark::State& state)
{
    constexpr int kEntries = 100000;
    Setup& s = setup();
    const fs::path file = benchDir() / "setup100k.txt";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        for (int i = 0; i < kEntries; ++i)
            std::fprintf(f, "%d\t%d\tUSB\t0\r\n", 7000 + i % 1000, 7003 + i % 1000);
        std::fclose(f);
    }
    s.dialogs.fileToOpen = QString::fromStdString(file.string());
    for (auto _ : state) {
        s.win->_FileLoadDemodMultipleFilesSetup_Action();
        if (s.win->Listbox2().listCount() != kEntries)
            state.SkipWithError("the entry list does not hold every line of the setup file");
    }
    s.dialogs.fileToOpen.reset();
    s.win->Listbox2().removeAllRows();
    s.win->Listbox2().addRow(QStringList{"7110", "7113", "USB", "0"});
    s.win->Listbox2().addRow(QStringList{"7108", "7114", "AM", "0"});
    state.counters["entries_per_s"] = benchmark::Counter(double(kEntries) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate);
}

}

BENCHMARK(setupLoad100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(batchBackToBack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(batchWithWindowTimers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
