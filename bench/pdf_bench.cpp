// PDF output: a page of 100,000 objects (lines and texts, like a large circuit drawing) and a
// document of 50 pages. BM_SideBySideFiles writes that drawing as a Korvo document and as the text
// schematic format of another circuit editor, for bench/pdf-vs-lepton.sh.
#include "document/document.h"
#include "document/documentfile.h"
#include "editor/page.h"
#include "objects/lines.h"
#include "objects/text.h"
#include "output/pagepdf.h"

#include "documentpages.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace korvo {
namespace {

// An A0 sheet in landscape, in page units of 0.1 mm.
constexpr int kSheetWidth = 11890;
constexpr int kSheetHeight = 8410;
// Cells of three lines and a designator: 250 × 100 cells make 100,000 objects.
constexpr int kColumns = 250;
constexpr int kRows = 100;
constexpr float kCellWidth = 44;
constexpr float kCellHeight = 80;
constexpr float kMargin = 200;
constexpr int kTextHeight = 25;

struct CellLine {
    float x1, y1, x2, y2;
};

// The three lines of a cell relative to its top left corner: a lead, a body side and a stub.
constexpr CellLine kCellLines[] = {{4, 40, 20, 40}, {20, 30, 20, 50}, {20, 40, 40, 60}};

QString Designator(int column, int row) {
    return QStringLiteral("R%1").arg(row * kColumns + column + 1);
}

void AddDrawing(TEditor& page) {
    page.PaperFormat = 1;
    page.PageWidth = kSheetWidth / 10;
    page.PageHeight = kSheetHeight / 10;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const float x = kMargin + float(column) * kCellWidth;
            const float y = kMargin + float(row) * kCellHeight;
            for (const CellLine& l : kCellLines) {
                auto line = std::make_unique<TElemPolyline>();
                line->AddPoint({x + l.x1, y + l.y1});
                line->AddPoint({x + l.x2, y + l.y2});
                line->LineWidth = 3;
                line->LineColor = clBlack;
                line->LineStyle = 0;
                page.AddObject(std::move(line));
            }
            auto text = std::make_unique<TElemText>();
            text->Font.Name = QStringLiteral("Arial");
            text->Font.Height = kTextHeight;
            text->Font.Color = clBlack;
            text->SetText(Designator(column, row));
            text->SetPosition({x + 4, y + 4});
            page.AddObject(std::move(text));
        }
    }
}

TEditor& BigPage() {
    static const std::unique_ptr<TDocument> document = [] {
        auto d = std::make_unique<TDocument>();
        AddDrawing(d->AddPage(QStringLiteral("Sheet 1")));
        return d;
    }();
    return *document->Pages.front();
}

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

void BM_PdfOf100kObjectPage(benchmark::State& state) {
    TEditor& page = BigPage();
    const QString path = Folder().filePath(QStringLiteral("big.pdf"));
    for (auto _ : state) {
        if (!WritePdf({&page}, path, QStringLiteral("big"))) {
            state.SkipWithError("the PDF could not be written");
            return;
        }
    }
    state.counters["objects"] = double(page.Objects.size());
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_PdfOf100kObjectPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdfOf50Pages(benchmark::State& state) {
    static const std::unique_ptr<TDocument> document = [] {
        auto d = std::make_unique<TDocument>();
        bench::BuildMixedDocument(*d, 50, 1000);
        return d;
    }();
    std::vector<TEditor*> pages;
    for (const auto& p : document->Pages) {
        pages.push_back(p.get());
    }
    const QString path = Folder().filePath(QStringLiteral("pages.pdf"));
    for (auto _ : state) {
        if (!WritePdf(pages, path, QStringLiteral("pages"))) {
            state.SkipWithError("the PDF could not be written");
            return;
        }
    }
    state.counters["pages"] = double(pages.size());
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_PdfOf50Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The drawing in the other editor's text schematic format: coordinates in mils with y up, lines
// "L x1 y1 x2 y2 colour width cap dash length space", texts "T x y colour size visible shown angle
// alignment lines" followed by the text.
QByteArray SchematicText() {
    constexpr double kMilsPerUnit = 3.937; // 0.1 mm
    const auto mx = [](float x) { return QByteArray::number(std::lround(x * kMilsPerUnit)); };
    const auto my = [](float y) {
        return QByteArray::number(std::lround((kSheetHeight - y) * kMilsPerUnit));
    };
    QByteArray out = "v 20201216 2\n";
    out.reserve(4 << 20);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const float x = kMargin + float(column) * kCellWidth;
            const float y = kMargin + float(row) * kCellHeight;
            for (const CellLine& l : kCellLines) {
                out += "L " + mx(x + l.x1) + ' ' + my(y + l.y1) + ' ' + mx(x + l.x2) + ' ' + my(y + l.y2) +
                       " 3 12 0 0 -1 -1\n";
            }
            // Lower left alignment (0) at the baseline, about 7 points for a cell of 2.5 mm.
            out += "T " + mx(x + 4) + ' ' + my(y + 4 + kTextHeight) + " 9 7 1 0 0 0 1\n" +
                   Designator(column, row).toUtf8() + '\n';
        }
    }
    return out;
}

void BM_SideBySideFiles(benchmark::State& state) {
    const QString folder = qEnvironmentVariable("KORVO_PDF_BENCH_DIR");
    if (folder.isEmpty()) {
        state.SkipWithError("set KORVO_PDF_BENCH_DIR to the folder for drawing.krv7 and drawing.sch");
        return;
    }
    for (auto _ : state) {
        TDocument document;
        AddDrawing(document.AddPage(QStringLiteral("Sheet 1")));
        const bool saved =
            SaveDocumentFile(document, folder + QStringLiteral("/drawing.krv7"), DocumentFileMode::Document)
                .Ok;
        QFile schematic(folder + QStringLiteral("/drawing.sch"));
        const QByteArray text = SchematicText();
        if (!saved || !schematic.open(QIODevice::WriteOnly) || schematic.write(text) != text.size()) {
            state.SkipWithError("the drawing could not be written");
            return;
        }
    }
}
BENCHMARK(BM_SideBySideFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
} // namespace korvo
