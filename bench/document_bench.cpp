// Loading and saving a document of 100 pages of 2,000 mixed objects each (about 280,000 objects
// counting the parts of components and groups): in memory and through a file. Counters: MB/s of the
// file, objects/s, and the peak resident memory of the process so far (ru_maxrss; run one benchmark
// alone with --benchmark_filter to see its own peak).
//
// With KORVO_BENCH_WRITE_DOCUMENT=path the document is also written to that file when it is built,
// for comparisons with other consumers of the same drawing (korvo-cli convert to SVG, then
// xmllint); WriteMixedDocument in documentpages.h does the same from other programs.
#include "documentpages.h"

#include <benchmark/benchmark.h>

#include "output/svgexport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace korvo::bench {
namespace {

constexpr int kPages = 100;
constexpr int kObjectsPerPage = 2000;

// The document, built once for every benchmark of the run.
TDocument& Document() {
    static const auto document = [] {
        auto d = std::make_unique<TDocument>();
        BuildMixedDocument(*d, kPages, kObjectsPerPage);
        if (const char* path = std::getenv("KORVO_BENCH_WRITE_DOCUMENT")) {
            if (!SaveDocumentFile(*d, QString::fromLocal8Bit(path), DocumentFileMode::Document).Ok) {
                std::fprintf(stderr, "cannot write %s\n", path);
            }
        }
        return d;
    }();
    return *document;
}

std::size_t ObjectCount(const TDocument& document) {
    std::size_t n = 0;
    for (const auto& page : document.Pages) {
        n += CountObjects(page->Objects);
    }
    return n;
}

// What the process holds in memory right now (resident pages), in MB.
double ResidentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes
}

void Report(benchmark::State& state, qsizetype bytes, std::size_t objects) {
    const auto n = static_cast<double>(state.iterations());
    state.counters["MB/s"] =
        benchmark::Counter(n * static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
    state.counters["objects/s"] =
        benchmark::Counter(n * static_cast<double>(objects), benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

void BM_DocumentSaveBytes(benchmark::State& state) {
    const TDocument& document = Document();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray data = SaveDocumentBytes(document, DocumentFileMode::Document);
        bytes = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    Report(state, bytes, ObjectCount(document));
}
BENCHMARK(BM_DocumentSaveBytes)->Unit(benchmark::kMillisecond);

void BM_DocumentLoadBytes(benchmark::State& state) {
    const QByteArray data = SaveDocumentBytes(Document(), DocumentFileMode::Document);
    std::size_t objects = 0;
    static double loadedMegabytes = 0; // over every run of the benchmark: the first load shows it
    for (auto _ : state) {
        state.PauseTiming();
        const double before = ResidentMegabytes();
        state.ResumeTiming();
        TDocument document;
        const TFileResult result =
            LoadDocumentBytes(document, data, DocumentLoadMode::Document, QStringLiteral("bench.krv7"));
        if (!result.Ok) {
            state.SkipWithError(result.Message.toStdString().c_str());
            break;
        }
        state.PauseTiming();
        // What the loaded document itself holds (pool memory of earlier rounds is reused, so
        // later rounds show less: the first round's figure is the one to take).
        loadedMegabytes = std::max(loadedMegabytes, ResidentMegabytes() - before);
        // Counting and destroying the pages are outside the measurement.
        objects = ObjectCount(document);
        document.ClearPages();
        state.ResumeTiming();
    }
    Report(state, data.size(), objects);
    state.counters["document_MB"] = loadedMegabytes;
    state.counters["document_per_file_byte"] = loadedMegabytes * 1e6 / double(data.size());
}
BENCHMARK(BM_DocumentLoadBytes)->Unit(benchmark::kMillisecond);

// Through the file system: the save writes a temporary file and renames it over the old one.
void BM_DocumentSaveFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.krv7"));
    TDocument& document = Document();
    for (auto _ : state) {
        if (!SaveDocumentFile(document, path, DocumentFileMode::Document).Ok) {
            state.SkipWithError("save failed");
            break;
        }
    }
    Report(state, QFileInfo(path).size(), ObjectCount(document));
}
BENCHMARK(BM_DocumentSaveFile)->Unit(benchmark::kMillisecond);

void BM_DocumentLoadFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.krv7"));
    if (!SaveDocumentFile(Document(), path, DocumentFileMode::Document).Ok) {
        state.SkipWithError("save failed");
        return;
    }
    std::size_t objects = 0;
    for (auto _ : state) {
        TDocument document;
        if (!LoadDocumentFile(document, path, DocumentLoadMode::Document).Ok) {
            state.SkipWithError("load failed");
            break;
        }
        state.PauseTiming();
        objects = ObjectCount(document);
        document.ClearPages();
        state.ResumeTiming();
    }
    Report(state, QFileInfo(path).size(), objects);
}
BENCHMARK(BM_DocumentLoadFile)->Unit(benchmark::kMillisecond);

// The same drawing written as SVG, one file per page, parsed by xmllint --noout in one process:
// the yardstick for loading (a load should take a fifth of this time or less). Wall-clock time
// of the child process; skipped without xmllint.
void BM_XmllintParsesTheDrawingAsSvg(benchmark::State& state) {
    QTemporaryDir dir;
    QStringList files;
    qint64 bytes = 0;
    for (const auto& page : Document().Pages) {
        const QString path = dir.filePath(QStringLiteral("page%1.svg").arg(files.size() + 1));
        if (!ExportSvg(*page, path, false)) {
            state.SkipWithError("SVG export failed");
            return;
        }
        bytes += QFileInfo(path).size();
        files << path;
    }
    const QStringList arguments = QStringList{QStringLiteral("--noout")} + files;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), arguments);
        if (!xmllint.waitForStarted() || !xmllint.waitForFinished(-1) || xmllint.exitCode() != 0) {
            state.SkipWithError("xmllint is missing or failed");
            return;
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    Report(state, bytes, ObjectCount(Document()));
}
BENCHMARK(BM_XmllintParsesTheDrawingAsSvg)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
} // namespace korvo::bench
