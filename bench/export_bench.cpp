// Exporting a busy A4 page of about 10,000 objects (wires with solder points, components with
// contacts, texts, shapes, dimensions and a few turned pictures): our PNG at 150 dpi (rendering
// alone, and rendering with PNG encoding into a file), our SVG file, and, in the same run,
// rsvg-convert rendering that SVG file to a PNG of the same pixel size, timed by the wall clock
// as a child process. The ratio of interest is rsvg-convert's time over our PNG file's.
//
// End to end, as a user runs them: `korvo-cli convert page.krv7 page.png --dpi 254` (a PNG of
// 2970 × 2100 pixels, one per page unit) against `rsvg-convert page.svg` (the same size), both as
// child processes timed by the wall clock.
#include "document/document.h"
#include "editor/page.h"
#include "objects/dimension.h"
#include "objects/shapes.h"
#include "objects/solderpoint.h"
#include "objects/text.h"
#include "output/pageimage.h"
#include "output/svgexport.h"

#include "partspage.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <random>

namespace korvo {
namespace {

constexpr double kDpi = 150;

// 600 components (each one object), 6,000 wires, 1,500 solder points, 1,200 texts, 500 shapes,
// 196 dimensions and 4 turned pictures: 10,000 objects on the page.
void FillBusyPage(TEditor& pageRef) {
    TEditor* page = &pageRef;
    bench::AddComponents(*page, 600);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(30, 2900), y(30, 2050), step(20, 200);
    for (int i = 0; i < 6000; ++i) {
        auto wire = std::make_unique<TElemPolyline>();
        const TPointF a{x(random), y(random)};
        const TPointF b{a.X + step(random), a.Y};
        AppendPoint(wire->Points, a);
        AppendPoint(wire->Points, b);
        AppendPoint(wire->Points, {b.X, b.Y + step(random)});
        page->AddObject(std::move(wire));
    }
    for (int i = 0; i < 1500; ++i) {
        auto dot = std::make_unique<TElemSolderPoint>();
        dot->Center = {x(random), y(random)};
        page->AddObject(std::move(dot));
    }
    for (int i = 0; i < 1200; ++i) {
        auto text = std::make_unique<TElemText>();
        text->SetText(QStringLiteral("Net %1").arg(i));
        text->SetPosition({x(random), y(random)});
        page->AddObject(std::move(text));
    }
    for (int i = 0; i < 500; ++i) {
        const TPointF a{x(random), y(random)};
        const TRectF r{a.X, a.Y, a.X + step(random), a.Y + step(random)};
        if (i % 2 == 0) {
            auto rect = std::make_unique<TElemRect>();
            rect->SetRect(r);
            page->AddObject(std::move(rect));
        } else {
            auto ellipse = std::make_unique<TElemEllipse>();
            ellipse->InitFromRect(r);
            page->AddObject(std::move(ellipse));
        }
    }
    for (int i = 0; i < 196; ++i) {
        auto dimension = std::make_unique<TElemDimension>();
        dimension->A = {x(random), y(random)};
        dimension->B = {dimension->A.X + step(random), dimension->A.Y};
        dimension->C = dimension->A;
        dimension->Offset = -30;
        page->AddObject(std::move(dimension));
    }
    bench::AddTurnedPictures(*page, 4);
}

// The page in a document of its own, so that it can be written as a file for korvo-cli.
TDocument& Document() {
    static const std::unique_ptr<TDocument> document = [] {
        auto d = std::make_unique<TDocument>();
        FillBusyPage(d->AddPage(QStringLiteral("Busy")));
        return d;
    }();
    return *document;
}

TEditor& Page() {
    return *Document().Pages.front();
}

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

void BM_RenderPageImage(benchmark::State& state) {
    TEditor& page = Page();
    for (auto _ : state) {
        const QImage image = RenderPageImage(page, kDpi);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["objects"] = double(page.Objects.size());
}
BENCHMARK(BM_RenderPageImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SavePagePng(benchmark::State& state) {
    TEditor& page = Page();
    const QString path = Folder().filePath(QStringLiteral("ours.png"));
    for (auto _ : state) {
        if (!SavePageImage(page, path, kDpi)) {
            state.SkipWithError("PNG not written");
            break;
        }
    }
}
BENCHMARK(BM_SavePagePng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportSvg(benchmark::State& state) {
    TEditor& page = Page();
    const QString path = Folder().filePath(QStringLiteral("page.svg"));
    for (auto _ : state) {
        if (!ExportSvg(page, path, false)) {
            state.SkipWithError("SVG not written");
            break;
        }
    }
}
BENCHMARK(BM_ExportSvg)->Unit(benchmark::kMillisecond)->UseRealTime();

// rsvg-convert turning our SVG of the page into a PNG of the size of ours, wall clock.
void BM_RsvgConvertOfOurSvg(benchmark::State& state) {
    TEditor& page = Page();
    if (QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty()) {
        state.SkipWithError("rsvg-convert is not installed");
        return;
    }
    const QString svg = Folder().filePath(QStringLiteral("rsvg-input.svg"));
    if (!ExportSvg(page, svg, false)) {
        state.SkipWithError("SVG not written");
        return;
    }
    const QSize size = PageImageSize(page, kDpi);
    const QStringList arguments{QStringLiteral("-w"),
                                QString::number(size.width()),
                                QStringLiteral("-h"),
                                QString::number(size.height()),
                                QStringLiteral("-b"),
                                QStringLiteral("white"),
                                QStringLiteral("-o"),
                                Folder().filePath(QStringLiteral("rsvg.png")),
                                svg};
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("rsvg-convert"), arguments);
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("rsvg-convert failed");
            break;
        }
    }
}
BENCHMARK(BM_RsvgConvertOfOurSvg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// --- End to end: the programs as a user runs them ---------------------------------------------------

// Runs a program to its end; false when it cannot start or fails.
bool RunToEnd(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The page's document and its SVG twin in the bench's folder, written once.
const QString& DocumentFile() {
    static const QString path = [] {
        // KORVO_BENCH_WRITE_DOCUMENT keeps the document for other programs.
        const QByteArray kept = qgetenv("KORVO_BENCH_WRITE_DOCUMENT");
        const QString file =
            kept.isEmpty() ? Folder().filePath(QStringLiteral("busy.krv7")) : QString::fromLocal8Bit(kept);
        if (!SaveDocumentFile(Document(), file, DocumentFileMode::Document).Ok) {
            return QString();
        }
        return file;
    }();
    return path;
}

// korvo-cli convert busy.krv7 busy.png --dpi 254: 2970 × 2100 pixels.
void BM_EndToEndKorvoCliPng(benchmark::State& state) {
    const QString document = DocumentFile();
    if (document.isEmpty()) {
        state.SkipWithError("document not written");
        return;
    }
    const QStringList arguments{QStringLiteral("convert"), document,
                                Folder().filePath(QStringLiteral("cli.png")), QStringLiteral("--dpi"),
                                QStringLiteral("254")};
    for (auto _ : state) {
        if (!RunToEnd(QStringLiteral(KORVO_CLI_PATH), arguments)) {
            state.SkipWithError("korvo-cli failed");
            break;
        }
    }
}
BENCHMARK(BM_EndToEndKorvoCliPng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// rsvg-convert busy.svg: the SVG's own size, 2970 × 2100 pixels.
void BM_EndToEndRsvgConvertPng(benchmark::State& state) {
    if (QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty()) {
        state.SkipWithError("rsvg-convert is not installed");
        return;
    }
    const QString svg = Folder().filePath(QStringLiteral("busy.svg"));
    if (!ExportSvg(Page(), svg, false)) {
        state.SkipWithError("SVG not written");
        return;
    }
    const QStringList arguments{QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"),
                                Folder().filePath(QStringLiteral("rsvg-native.png")), svg};
    for (auto _ : state) {
        if (!RunToEnd(QStringLiteral("rsvg-convert"), arguments)) {
            state.SkipWithError("rsvg-convert failed");
            break;
        }
    }
}
BENCHMARK(BM_EndToEndRsvgConvertPng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
} // namespace korvo
