// Printing into a PDF file through the print job (our PDF writer, as for a printer that writes PDF): 50 pages
// of a mixed drawing of 2,000 objects each, one page on a 6 × 6 banner (36 sheets, objects outside a sheet
// skipped), and the same page on one sheet for comparison.
#include "document/document.h"
#include "editor/page.h"
#include "output/printing.h"

#include "documentpages.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace korvo {
namespace {

TDocument& Document() {
    static const std::unique_ptr<TDocument> document = [] {
        auto d = std::make_unique<TDocument>();
        bench::BuildMixedDocument(*d, 50, 2000);
        return d;
    }();
    return *document;
}

QString OutputPath() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("printed.pdf"));
}

// Prints the pages on A4 sheets at 600 dpi; the file's size is reported.
void PrintPages(benchmark::State& state, const std::vector<TEditor*>& pages) {
    for (auto _ : state) {
        TPrintJob job;
        job.Pages = pages;
        job.Title = PrintJobTitle(QStringLiteral("bench.krv7"));
        job.Resolution = 600;
        QString error;
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5));
        if (!PrintToPdf(OutputPath(), layout, job, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
    state.counters["bytes"] = double(QFileInfo(OutputPath()).size());
}

void BM_PrintFiftyPages(benchmark::State& state) {
    std::vector<TEditor*> pages;
    for (const auto& page : Document().Pages) {
        page->Print = TPrintSettings{};
        pages.push_back(page.get());
    }
    PrintPages(state, pages);
    state.counters["pages"] = double(pages.size());
}
BENCHMARK(BM_PrintFiftyPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PrintBanner(benchmark::State& state) {
    TEditor& page = *Document().Pages.front();
    page.Print = TPrintSettings{};
    page.Print.SheetsAcross = int(state.range(0));
    page.Print.SheetsDown = int(state.range(0));
    page.Print.Overlap = 10;
    // Spread over the sheets: the drawing scaled up so that each sheet holds a part of it.
    page.Print.ScalePercent = int(std::min<std::int64_t>(100 * state.range(0), 400));
    PrintPages(state, {&page});
    state.counters["sheets"] = double(state.range(0) * state.range(0));
}
BENCHMARK(BM_PrintBanner)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
} // namespace korvo
