// Texts on a page: a repaint of 2,000 texts at zoom 1 as the page widget does it (a canvas on a
// 1280 × 1024 back buffer, ground, grid and objects), the first paint after the texts were read
// (outlines and device paths built, fonts loaded) and a repeat paint that changes nothing (which
// must build no glyph path); and measuring 10,000 texts.
#include "editor/page.h"
#include "objects/processstate.h"
#include "objects/text.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <random>

namespace korvo {
namespace {

constexpr int kViewportWidth = 1280;
constexpr int kViewportHeight = 1024;
constexpr int kPaintedTexts = 2000;
constexpr int kMeasuredTexts = 10000;

// Designators, values and labels of a drawing, some turned, in the view of the page at zoom 1.
void FillPage(TEditor& page, int count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(20, kViewportWidth - 150), y(20, kViewportHeight - 40);
    std::uniform_int_distribution<int> number(1, 999), kind(0, 9);
    const QString fonts[] = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                             QStringLiteral("Arial")};
    for (int i = 0; i < count; ++i) {
        auto t = std::make_unique<TElemText>();
        t->Font.Name = fonts[i % 3];
        t->Font.Height = 24 + 8 * (i % 3);
        const int k = kind(random);
        t->SetText(k < 4   ? QStringLiteral("R%1").arg(number(random))
                   : k < 7 ? QStringLiteral("%1k%2").arg(number(random) % 100).arg(number(random) % 10)
                           : QStringLiteral("Label %1").arg(number(random)));
        const TPointF at{x(random), y(random)};
        t->SetPosition(at);
        if (k == 9) {
            t->RotateAt(at, -1.5707963267948966);
        }
        page.AddObject(std::move(t));
    }
}

int GlyphPathBuilds(const TEditor& page) {
    int builds = 0;
    for (const TElementPtr& e : page.Objects) {
        builds += static_cast<const TElemText&>(*e).DevicePathBuilds();
    }
    return builds;
}

void PaintOnce(TEditor& page, QImage& buffer) {
    Canvas canvas(buffer);
    page.Paint(canvas, {0, 0, buffer.width(), buffer.height()});
    canvas.End();
    benchmark::DoNotOptimize(buffer.constBits());
}

void BM_FirstPaintOf2000Texts(benchmark::State& state) {
    QImage buffer(kViewportWidth, kViewportHeight, QImage::Format_RGB32);
    ScopedValue smooth(State().TextAntiAliasing, state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        // As after reading a file: new texts, and the fonts not yet loaded.
        SharedGlyphFonts().Clear();
        auto page = std::make_unique<TEditor>();
        page->SetZoom(1);
        SharedGlyphFonts().Clear();
        FillPage(*page, kPaintedTexts);
        SharedGlyphFonts().Clear();
        state.ResumeTiming();
        PaintOnce(*page, buffer);
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPaintedTexts);
}
BENCHMARK(BM_FirstPaintOf2000Texts)->ArgName("smooth")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RepeatPaintOf2000Texts(benchmark::State& state) {
    QImage buffer(kViewportWidth, kViewportHeight, QImage::Format_RGB32);
    ScopedValue smooth(State().TextAntiAliasing, state.range(0) != 0);
    TEditor page;
    page.SetZoom(1);
    FillPage(page, kPaintedTexts);
    PaintOnce(page, buffer);
    const int builds = GlyphPathBuilds(page);
    const int fetches = SharedGlyphFonts().OutlineFetches();
    for (auto _ : state) {
        PaintOnce(page, buffer);
    }
    // Both stay 0: a repaint that changes nothing builds no glyph path and fetches no outline.
    state.counters["glyph_paths_built"] = GlyphPathBuilds(page) - builds;
    state.counters["outlines_fetched"] = SharedGlyphFonts().OutlineFetches() - fetches;
    state.SetItemsProcessed(state.iterations() * kPaintedTexts);
}
BENCHMARK(BM_RepeatPaintOf2000Texts)->ArgName("smooth")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Measure10000Texts(benchmark::State& state) {
    std::vector<std::unique_ptr<TElemText>> texts;
    texts.reserve(kMeasuredTexts);
    for (int i = 0; i < kMeasuredTexts; ++i) {
        auto t = std::make_unique<TElemText>();
        t->Font.Name = i % 2 == 0 ? QStringLiteral("Arial") : QStringLiteral("Courier New");
        t->SetText(QStringLiteral("Measured text %1").arg(i));
        texts.push_back(std::move(t));
    }
    for (auto _ : state) {
        double total = 0;
        for (const auto& t : texts) {
            total += t->MeasureText().Width;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kMeasuredTexts);
}
BENCHMARK(BM_Measure10000Texts)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvo
