#pragma once
// main() of the benchmarks that build widgets: an offscreen QApplication
// around Google Benchmark's own steps, with dialogs that never wait.
#include "benchdialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>

inline int runOffscreenBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchDialogs();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
