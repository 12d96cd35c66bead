// A page of 10,000 mixed lines and shapes — wires of two to five points (some with arrows and
// dashes), Bézier curves, rectangles (some rounded and filled), circles and arcs, polygons — in
// full repaints at zoom 0.2, 1 and 5 (argument: zoom × 10, viewport 1280 × 1024 or the sheet when
// smaller), and ObjectAt on that page for a point on an object and for a point on empty paper.
#include "editor/page.h"
#include "objects/lines.h"
#include "objects/shapes.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <random>

namespace korvo {
namespace {

constexpr int kObjectCount = 10000;

std::unique_ptr<TEditor> MakeMixedPage() {
    auto page = std::make_unique<TEditor>();
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(20, 2900), y(20, 2050), step(-80, 80), size(10, 90);
    for (int i = 0; i < kObjectCount; ++i) {
        const TPointF a{x(random), y(random)};
        const float w = size(random), h = size(random);
        switch (i % 10) {
        case 0: {
            auto r = std::make_unique<TElemRect>();
            r->SetRect({a.X, a.Y, a.X + w, a.Y + h});
            r->CornerSize = i % 20 == 0 ? 8 : 0;
            r->PlaceHandle();
            r->NoFill = i % 30 != 0;
            page->AddObject(std::move(r));
            break;
        }
        case 1: {
            auto e = std::make_unique<TElemEllipse>();
            e->InitFromRect({a.X, a.Y, a.X + w, a.Y + w});
            if (i % 3 == 0) {
                e->StartAngle = 0;
                e->EndAngle = 3.1f;
                e->NodesChanged();
            }
            page->AddObject(std::move(e));
            break;
        }
        case 2: {
            auto p = std::make_unique<TElemPolygon>();
            p->AddPoint(a);
            p->AddPoint({a.X + w, a.Y});
            p->AddPoint({a.X + w / 2, a.Y + h});
            page->AddObject(std::move(p));
            break;
        }
        default: {
            std::unique_ptr<TElemPolyline> line =
                i % 50 == 3 ? std::make_unique<TElemBezier>() : std::make_unique<TElemPolyline>();
            TPointF p = a;
            const int points = i % 50 == 3 ? 4 : 2 + i % 4;
            for (int k = 0; k < points; ++k) {
                line->AddPoint(p);
                p = k % 2 == 0 ? TPointF{p.X + step(random), p.Y} : TPointF{p.X, p.Y + step(random)};
            }
            line->EndArrow = i % 7 == 0 ? 2 : 0;
            line->LineStyle = i % 11 == 0 ? 2 : 0;
            page->AddObject(std::move(line));
        }
        }
    }
    return page;
}

TEditor& MixedPage() {
    static const auto page = MakeMixedPage();
    return *page;
}

void BM_RepaintMixedPage(benchmark::State& state) {
    TEditor& page = MixedPage();
    page.SetZoom(static_cast<float>(state.range(0)) / 10.0f);
    const QSize control = page.ControlSize();
    const QSize viewport(std::min(1280, control.width()), std::min(1024, control.height()));
    page.SetScrollPosition(
        {(control.width() - viewport.width()) / 2, (control.height() - viewport.height()) / 2});
    QImage buffer(viewport, QImage::Format_RGB32);
    for (auto _ : state) {
        Canvas canvas(buffer);
        page.Paint(canvas, {0, 0, viewport.width(), viewport.height()});
        canvas.End();
        benchmark::DoNotOptimize(buffer.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintMixedPage)->ArgName("zoom10")->Arg(2)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// Points on objects and points on empty paper, found once at zoom 1 so that every query of a run
// hits (or misses).
std::vector<TPoint> ProbePoints(TEditor& page, bool onObjects) {
    std::vector<TPoint> out;
    std::mt19937 random(13);
    std::uniform_int_distribution<int> px(0, 2970), py(0, 2100);
    for (int tries = 0; tries < 100000 && out.size() < 64; ++tries) {
        const TPoint p{px(random), py(random)};
        if ((page.ObjectAt(p) != nullptr) == onObjects) {
            out.push_back(p);
        }
    }
    return out;
}

void BM_ObjectAtMixedPage(benchmark::State& state) {
    TEditor& page = MixedPage();
    page.SetZoom(1.0f);
    page.SetScrollPosition({0, 0});
    const std::vector<TPoint> points = ProbePoints(page, state.range(0) != 0);
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(page.ObjectAt(points[k++ % points.size()]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ObjectAtMixedPage)->ArgName("hit")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvo
