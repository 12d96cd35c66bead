// main() for the benchmark programs: a QGuiApplication (a QApplication for benchmarks of the
// window) on the offscreen platform, then Google Benchmark.
#include <benchmark/benchmark.h>

#ifdef KORVO_BENCH_WIDGETS
#include <QApplication>
using TApplication = QApplication;
#else
#include <QGuiApplication>
using TApplication = QGuiApplication;
#endif

#include "objects/objectpool.h"

#include <cstdlib>

int main(int argc, char** argv) {
    // As the programs do.
    korvo::TuneHeapForDrawings();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
