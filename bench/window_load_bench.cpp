// Loading documents of many empty pages into the real main window: 500, 1,000 and 2,000 pages. The
// time covers reading the file, making the pages and their tabs, showing the stored page and the
// events that follow (layout and paint of the shown window). Growth should be linear in the pages.
#include "document/document.h"
#include "shell/mainwindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>

#include <functional>

namespace korvo::bench {
namespace {

// Writes a document of `pages` empty pages; answers its path.
QString WriteEmptyPages(const QTemporaryDir& dir, int pages) {
    TDocument document;
    for (int i = 0; i < pages; ++i) {
        document.AddPage(QStringLiteral("Page %1").arg(i + 1));
    }
    const QString path = dir.filePath(QStringLiteral("pages_%1.krv7").arg(pages));
    if (!SaveDocumentFile(document, path, DocumentFileMode::Document).Ok) {
        return {};
    }
    return path;
}

void ProcessEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void BM_WindowLoadsEmptyPages(benchmark::State& state) {
    QStandardPaths::setTestModeEnabled(true);
    const int pages = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = WriteEmptyPages(dir, pages);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the document");
        return;
    }
    TMainWindow::TStartOptions options;
    options.LanguageIndex = 1;
    options.Arguments = QStringList{};
    options.SplashMilliseconds = 0;
    TMainWindow window(options);
    window.MessageSink = [](QMessageBox::Icon, const QString&) {};
    window.setWindowState(Qt::WindowNoState);
    window.resize(1280, 800);
    window.show();
    ProcessEventsUntil([&] { return window.SplashEnded(); });
    for (auto _ : state) {
        window.RemoveAllPages();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        const bool loaded = window.LoadFile(path, DocumentLoadMode::Document);
        QCoreApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!loaded || static_cast<int>(window.Pages.size()) != pages) {
            state.SkipWithError("the document did not load");
            return;
        }
    }
    state.SetComplexityN(pages);
    state.counters["pages/s"] =
        benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WindowLoadsEmptyPages)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
} // namespace korvo::bench
