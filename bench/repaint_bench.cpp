// Full repaints of an A4 page as the page widget does them: a canvas on a back buffer of the
// viewport's size (1280 × 1024, or the sheet when it is smaller), the page painting its ground,
// grid and objects into it. Zoom 0.2, 1 and 5 (the argument is the zoom × 10), with the dotted and
// the line grid; and the same with 10,000 objects on the page, of which only those in view pass
// the culling.
#include "editor/page.h"
#include "support/fake_element.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <random>

namespace korvo {
namespace {

constexpr int kViewportWidth = 1280;
constexpr int kViewportHeight = 1024;
constexpr int kObjectCount = 10000;

void Repaint(benchmark::State& state, TEditor& page, const DisplaySettings& display) {
    page.Display = &display;
    page.SetZoom(static_cast<float>(state.range(0)) / 10.0f);
    const QSize control = page.ControlSize();
    const QSize viewport(std::min(kViewportWidth, control.width()),
                         std::min(kViewportHeight, control.height()));
    // The view of the middle of the sheet.
    page.SetScrollPosition(
        {(control.width() - viewport.width()) / 2, (control.height() - viewport.height()) / 2});
    QImage buffer(viewport, QImage::Format_RGB32);
    for (auto _ : state) {
        Canvas canvas(buffer);
        page.Paint(canvas, {0, 0, viewport.width(), viewport.height()});
        canvas.End();
        benchmark::DoNotOptimize(buffer.constBits());
    }
    state.counters["pixels"] = double(viewport.width()) * viewport.height();
    state.SetItemsProcessed(state.iterations());
}

void BM_RepaintEmptyPage(benchmark::State& state) {
    DisplaySettings display;
    display.DottedGrid = state.range(1) != 0;
    TEditor page;
    Repaint(state, page, display);
}
BENCHMARK(BM_RepaintEmptyPage)
    ->ArgNames({"zoom10", "dotted"})
    ->ArgsProduct({{2, 10, 50}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

void BM_RepaintPageOf10000Objects(benchmark::State& state) {
    DisplaySettings display;
    TEditor page;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 2900), y(0, 2000), size(5, 60);
    for (int i = 0; i < kObjectCount; ++i) {
        const TPointF a{x(random), y(random)};
        page.AddObject(
            std::make_unique<test::FakeElement>(tcRect, a, TPointF{a.X + size(random), a.Y + size(random)}));
    }
    Repaint(state, page, display);
}
BENCHMARK(BM_RepaintPageOf10000Objects)
    ->ArgName("zoom10")
    ->Arg(2)
    ->Arg(10)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvo
