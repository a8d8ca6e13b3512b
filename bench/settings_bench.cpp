// The Settings window's whole life as "Settings..." and the close button run
// it: build the 41 controls, load the settings (Open), show, close (store the
// settings) and delete. Offscreen; the median of the repetitions is the
// figure to report.
#include <benchmark/benchmark.h>

#include "offscreenbenchmain.h"

#include <QApplication>
#include <QEvent>

#include "app/app.h"
#include "platform/gui/singlewindow.h"
#include "settings/windowpreferences.h"

namespace {

void BM_SettingsBuildShowClose(benchmark::State& state)
{
    App app;
    app.startUp();
    app.saveDemodDirectories = {"/home/listener/demod", "", "/media/archive/demod"};
    for (auto _ : state) {
        WindowPreferences* w = SingleWindow<WindowPreferences>::get();
        w->show();
        QApplication::processEvents();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["controls"] = 41;
}
BENCHMARK(BM_SettingsBuildShowClose)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
